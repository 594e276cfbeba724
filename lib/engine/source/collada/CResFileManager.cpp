/*
 * Caches scene files under their absolute path, so a second request for a path gives the resource
 * already loaded. On a miss the file is wrapped in a CResFile and goes through admit, which puts
 * it in the cache, has postLoadProcess check the block, link it and bind its textures, and takes
 * it out again if that fails. The cache owns one reference per entry, and the pointers handed out
 * carry none of their own. Auto-unloading is paused through the static instance while a load runs.
 */
#include "collada/CResFileManager.h"

#include "CResFileChecker.h"
#include "CResFileLinker.h"
#include "EngineDevice.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFile.h"
#include "io/CMemoryReadFile.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace engine {
namespace collada {

CResFileManager* CResFileManager::s_Inst = nullptr;

namespace {

const c8 EXPECTED_VERSION[] = "0,0,0,324";

void logLines(const c8* const* lines, u32 count, ELOG_LEVEL level)
{
    for (u32 i = 0; i < count; ++i)
        os::Printer::log(lines[i], level);
}

// Raises the log level to errors while texture look-ups probe names that
// may not exist.
class QuietLog
{
public:
    QuietLog() : m_saved(os::Printer::getLogLevel()) { os::Printer::setLogLevel(ELL_ERROR); }
    ~QuietLog() { os::Printer::setLogLevel(m_saved); }

private:
    ELOG_LEVEL m_saved;
};

} // namespace

// Auto-unload pauses ------------------------------------------------------------

CResFileManager::AutoUnloadPause::AutoUnloadPause() : m_manager(s_Inst), m_saved(s_Inst && s_Inst->m_autoUnload)
{
    // Pauses nest: each puts back the flag it found. When get and then postLoadProcess pause, the
    // inner one restores false and the outer one the original setting.
    if (m_manager)
        m_manager->m_autoUnload = false;
}

CResFileManager::AutoUnloadPause::~AutoUnloadPause()
{
    if (m_manager)
        m_manager->m_autoUnload = m_saved;
}

// Cache -------------------------------------------------------------------------

CResFileManager::CResFileManager(EngineDevice* device) : m_device(device)
{
    // The manager built last becomes the instance; the destructor clears the pointer only if it
    // still refers to itself.
    s_Inst = this;
}

CResFileManager::~CResFileManager()
{
    // Gives up just the cache's reference, so a resource that someone else has grabbed outlives
    // the manager.
    for (auto it = m_resources.getIterator(); !it.atEnd(); ++it)
        it->getValue()->drop();
    if (s_Inst == this)
        s_Inst = nullptr;
}

CResFile* CResFileManager::load(const c8* name, bool flag, LoadCallback)
{
    // A set flag gives null without even a look into the cache. The callback is not called in
    // either overload.
    return flag ? nullptr : get(name, true);
}

CResFile* CResFileManager::load(io::IReadFile* file, bool flag, LoadCallback, bool inPlace)
{
    return flag ? nullptr : get(file, true, inPlace);
}

core::stringc CResFileManager::absolutePath(const c8* name) const
{
    io::IFileSystem* fileSystem = m_device ? m_device->getFileSystem() : nullptr;
    // With no file system the name itself serves as the key, so two spellings of one path are then
    // cached apart.
    return fileSystem ? fileSystem->getAbsolutePath(name) : core::stringc(name);
}

CResFile* CResFileManager::find(const core::stringc& key) const
{
    auto* node = m_resources.find(key);
    return node ? node->getValue() : nullptr;
}

CResFile* CResFileManager::get(const c8* name, bool create)
{
    if (!name)
        return nullptr;
    AutoUnloadPause pause;
    const core::stringc key = absolutePath(name);
    // With create false this is a pure look-up: a miss returns null and no file is opened.
    if (CResFile* cached = find(key))
        return cached;
    if (!create)
        return nullptr;
    io::IFileSystem* fileSystem = m_device ? m_device->getFileSystem() : nullptr;
    io::IReadFile* file = fileSystem ? fileSystem->createAndOpenFile(name) : nullptr;
    if (!file) {
        os::Printer::printFramed("- Error - File not found   -", name);
        return nullptr;
    }
    CResFile* resource = new CResFile(key.c_str(), file, false);
    // Ends this function's own reference, so the file must not be used below. admit gets null in
    // its place, which means textures can come from the driver by name but not from a file's
    // external buffers.
    file->drop();
    return admit(resource, nullptr);
}

CResFile* CResFileManager::get(io::IReadFile* file, bool create, bool inPlace)
{
    if (!file)
        return nullptr;
    AutoUnloadPause pause;
    const core::stringc key = absolutePath(file->getFileName());
    // On a hit the given file is not read and inPlace has no effect, even if its contents differ
    // from the cached resource.
    if (CResFile* cached = find(key))
        return cached;
    if (!create)
        return nullptr;
    // The caller keeps its reference to the file, so nothing is dropped here. The file is passed
    // on because findTexture may ask it for external buffers.
    return admit(new CResFile(key.c_str(), file, inPlace), file);
}

CResFile* CResFileManager::admit(CResFile* resource, io::IReadFile* file)
{
    // An invalid resource is not in the cache yet, so it is dropped directly instead of through
    // unload.
    if (!resource->isValid()) {
        os::Printer::log("Not a scene file, or its fix-up table leaves the block", resource->getPath().c_str(),
                         ELL_ERROR);
        resource->drop();
        return nullptr;
    }
    // A copy, because unload may destroy the resource, and its path with it, while the key is
    // still in use.
    const core::stringc key = resource->getPath();
    // The cache takes over the reference from construction. Inserting before the processing lets a
    // failure be undone by unload, forced so that the entry goes even if something else holds the
    // resource.
    m_resources.insert(key, resource);
    if (postLoadProcess(resource, file) != 0) {
        unload(key.c_str(), true);
        return nullptr;
    }
    return resource;
}

CResFile* CResFileManager::get(CResFile* relativeTo, const c8* name, bool create)
{
    io::IFileSystem* fileSystem = m_device ? m_device->getFileSystem() : nullptr;
    if (!relativeTo || !fileSystem)
        return get(name, create);
    // The working directory is shared state of the file system. It is copied first, then switched
    // for the one get call and put back whether or not the load succeeds.
    const core::stringc saved(fileSystem->getWorkingDirectory());
    fileSystem->changeWorkingDirectoryTo(fileSystem->getFileDir(relativeTo->getPath()).c_str());
    CResFile* resource = get(name, create);
    fileSystem->changeWorkingDirectoryTo(saved.c_str());
    return resource;
}

s32 CResFileManager::unload(const c8* name, bool force)
{
    if (!name)
        return NOT_CACHED;
    const core::stringc key = absolutePath(name);
    CResFile* resource = find(key);
    if (!resource)
        return NOT_CACHED;
    // A count of 1 is the cache's own reference; 2 or more means someone else holds the resource.
    // It is read before the drop below, after which the resource may be gone.
    const bool shared = resource->getReferenceCount() > 1;
    if (shared && !force)
        return STILL_USED;
    // After a forced unload other holders keep their object, but the next get for this path loads
    // a second, separate one.
    m_resources.remove(key);
    resource->drop();
    return shared ? FORCED : UNLOADED;
}

// Post-load processing ------------------------------------------------------------

// The block is checked before anything is written, and once more after all
// writes: records of a hostile block may overlap, so a link or a texture
// slot written into one record can break another.
s32 CResFileManager::postLoadProcess(CResFile* resource, io::IReadFile* file)
{
    if (!resource || !resource->isValid())
        return -1;
    AutoUnloadPause pause;
    const CColladaDatabase holder(resource, &CColladaDatabase::DefaultFactory);
    const res::File& block = resource->getBlock();
    SCollada* root = resource->getRoot();
    CResFileChecker checker(block.getBlock(), block.getSize());
    // Null means accepted so far. The first reason found is kept, and each later step runs only
    // while there is none.
    const c8* refusal = root ? checker.check(*root) : "no root record";
    // The header's root field lies in the block too: a write through an
    // overlapping record can move the root away from the record checked.
    const auto recheck = [&] {
        // The pointer is compared first: the checker would otherwise pass the old record although
        // the header now leads to another.
        return resource->getRoot() != root ? "a record overlaps the header's root field" : checker.check(*root);
    };
    // A block that arrives with postLoaded set skips the version check and the linking, but still
    // has its textures bound and its links checked below.
    if (!refusal && !root->postLoaded) {
        if (!checkVersion(*resource))
            return -1;
        // The links of the whole tree are collected first, and link() runs only if collecting them
        // raised no objection.
        CResFileLinker links(checker, CResFileLinker::COLLECT);
        refusal = links.run(*root);
        if (!refusal) {
            links.link();
            refusal = recheck();
        }
    }
    if (!refusal) {
        // Both the texture slots and postLoaded are written into the block, hence another recheck
        // before the links are followed for the last time.
        bindTextures(*resource, file);
        root->postLoaded = 1;
        refusal = recheck();
        if (!refusal)
            refusal = CResFileLinker(checker, CResFileLinker::CHECK_LINKS).run(*root);
    }
    if (refusal) {
        core::stringc text("Refused scene file (");
        text += refusal;
        text += ")";
        os::Printer::log(text.c_str(), resource->getPath().c_str(), ELL_ERROR);
        return -1;
    }
    return 0;
}

bool CResFileManager::checkVersion(const CResFile& resource) const
{
    // Compares the whole text, not numbers: "0,0,0,325" is a mismatch, and so is "0,0,0,0324".
    const c8* version = resource.getRoot()->version.c_str();
    if (std::strcmp(version, EXPECTED_VERSION) == 0)
        return true;
    const c8* const mismatch[] = { "- Error - Collada binary version check failed -----",
                                   "- Expected versions : 0,0,0,324", resource.getPath().c_str(), version };
    logLines(mismatch, 4, ELL_WARNING);
    // Only the setting 1 refuses the file; with any other value the mismatch is logged as a
    // warning and loading goes on.
    const bool refuse = CColladaDatabase::VersionCheckBehavior == 1;
    const c8* const outcome[] = { refuse ? "- The file won't be loaded\t\t\t\t\t\t\t -"
                                         : "- The file will be loaded\t\t\t\t\t\t\t -",
                                  "- see CColladaDatabase::setVersionCheckBehavior(...) -",
                                  "------------------------------------------------------" };
    logLines(outcome, 3, refuse ? ELL_ERROR : ELL_WARNING);
    return !refuse;
}

// Textures --------------------------------------------------------------------------

void CResFileManager::updateExternalResources(CResFile* resource, io::IReadFile* file)
{
    // Runs the texture step alone, so the image records must already have been checked and linked.
    if (resource && resource->getRoot())
        bindTextures(*resource, file);
}

// A single image has one slot; an image-file list one per key, with its
// names in the third source and its slots in the second. Every slot and
// name is gathered before any slot is written.
void CResFileManager::bindTextures(CResFile& resource, io::IReadFile* file)
{
    struct Slot
    {
        s32* slot;
        const c8* name;
        video::ITexture* texture;
    };
    core::array<Slot> slots;
    for (SImage& image : resource.getRoot()->images) {
        if (!image.isFileList) {
            slots.push_back(Slot{ &image.textureSlot(), image.fileName.c_str(), nullptr });
            continue;
        }
        const SSource* sources = image.fileList->animation.sources.get();
        s32* listSlots = reinterpret_cast<s32*>(sources[1].values.get());
        const String* names = reinterpret_cast<const String*>(sources[2].values.get());
        // The first source's count sets the length for all three: with a count of 3, slots 0 to 2
        // pair with names 0 to 2. The sizes are not tested here; that has to be done before.
        for (s32 i = 0; i < sources[0].count; ++i)
            slots.push_back(Slot{ listSlots + i, names[i].c_str(), nullptr });
    }
    io::IFileSystem* fileSystem = m_device ? m_device->getFileSystem() : nullptr;
    const core::stringc dir = fileSystem ? fileSystem->getFileDir(resource.getPath()) : core::stringc(".");
    for (u32 i = 0; i < slots.size(); ++i)
        slots[i].texture = findTexture(dir, slots[i].name, file);
    // The old bindings go only after all look-ups are done. A texture that was not found is passed
    // to bindTexture as null and the result stored, so no gathered slot keeps its former value.
    resource.releaseTextures();
    for (u32 i = 0; i < slots.size(); ++i)
        *slots[i].slot = resource.bindTexture(slots[i].texture);
}

video::ITexture* CResFileManager::findTexture(const core::stringc& dir, const c8* name, io::IReadFile* file) const
{
    video::IVideoDriver* driver = m_device ? m_device->getVideoDriver() : nullptr;
    if (!driver || !*name)
        return nullptr;
    // For dir "maps" and name "wall.tga" this is "maps/wall.tga", which is tried before the bare
    // name.
    const core::stringc besideFile = dir + "/" + name;
    video::ITexture* texture;
    {
        QuietLog quiet;
        texture = driver->getTexture(besideFile);
        if (!texture)
            texture = driver->getTexture(name);
    }
    // The quiet scope has ended here, so problems with an external buffer are logged at the normal
    // level. The buffer is asked for only when both names failed and there is a file.
    long size = 0;
    const void* buffer = texture || !file ? nullptr : file->getExternalBuffer(name, &size);
    if (buffer) {
        io::CMemoryReadFile external(const_cast<void*>(buffer), s32(size), besideFile.c_str(), false);
        texture = driver->getTexture(&external, false);
    }
    return texture;
}

} // namespace collada
} // namespace engine
