/*
 * Keeps the driver's textures in an array sorted by name and loads those that are asked for but
 * not found. A request by name or file first runs a binary search; on a miss the file is read, the
 * driver creates the texture, and addCreated puts it in the list. The list owns one reference per
 * entry, and the pointers handed out are borrowed from it. Searching relies on the order of names,
 * so adding and renaming both mark the array unsorted and sort it again.
 */
#include "video/CTextureManager.h"

#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "video/CImage.h"
#include "video/CNullDriver.h"
#include "video/SDummyTexture.h"

#include <cstring>

namespace engine {
namespace video {

namespace {

// Name order: bytes as signed values; with no difference, the shorter first.
int compareNames(const core::stringc& a, const core::stringc& b)
{
    // With "wall" and "wall2" the first four bytes agree, so the sizes 4 and 5 decide and the
    // result is -1. A byte of 0xE9 counts as -23 and so sorts before 'a', which is 97.
    const u32 common = a.size() < b.size() ? a.size() : b.size();
    for (u32 i = 0; i < common; ++i) {
        const s8 ca = s8(a.c_str()[i]);
        const s8 cb = s8(b.c_str()[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const c8 NativeTextureTag[4] = { 'B', 'T', 'E', 'X' };

} // namespace

bool CTextureManager::SEntry::operator<(const SEntry& other) const
{
    return compareNames(Texture->getName(), other.Texture->getName()) < 0;
}

CTextureManager::CTextureManager(CNullDriver* driver) : Driver(driver) { }

CTextureManager::~CTextureManager()
{
    deleteAllTextures();
}

void CTextureManager::sort()
{
    Textures.sort();
}

ITexture* CTextureManager::findTexture(const c8* name)
{
    if (Textures.size() == 0)
        return nullptr;
    // The key is itself a texture, so the searched name goes through the same naming as a listed
    // one before the two are compared.
    const SDummyTexture key(name);
    sort();
    s32 left = 0;
    // The bounds are signed because a key below the first entry ends with right at -1, which stops
    // the loop; an unsigned bound would wrap. With five entries the first probe is index 2, and a
    // smaller key then leaves 0 to 1.
    s32 right = s32(Textures.size()) - 1;
    while (left <= right) {
        const s32 middle = (left + right) / 2;
        const int order = compareNames(key.getName(), Textures[u32(middle)].Texture->getName());
        if (order == 0)
            return Textures[u32(middle)].Texture;
        if (order < 0)
            right = middle - 1;
        else
            left = middle + 1;
    }
    return nullptr;
}

ITexture* CTextureManager::getTexture(const core::stringc& name)
{
    return getTexture(name.c_str());
}

ITexture* CTextureManager::getTexture(const c8* name)
{
    io::IFileSystem* fileSystem = Driver->getFileSystem();
    core::stringc key(name ? name : "");
    // The path is made absolute before the search, so different relative spellings of one file can
    // meet in the same entry.
    if (FullPathMode && fileSystem)
        key = fileSystem->getAbsolutePath(key);

    if (ITexture* texture = findTexture(key.c_str()))
        return texture;

    io::IReadFile* file = fileSystem ? fileSystem->createAndOpenFile(key.c_str()) : nullptr;
    if (!file) {
        os::Printer::log("Could not open file of texture", key.c_str(), ELL_WARNING);
        return nullptr;
    }
    // The texture is named after the key just searched, which lets a later request for the same
    // path find it.
    ITexture* texture = loadTextureFromFile(file, key.c_str(), false);
    file->drop();
    if (!texture) {
        os::Printer::log("Could not load texture", key.c_str(), ELL_ERROR);
        return nullptr;
    }
    return addCreated(texture);
}

ITexture* CTextureManager::getTexture(io::IReadFile* file, bool flag)
{
    if (!file)
        return nullptr;
    if (ITexture* texture = findTexture(file->getFileName()))
        return texture;
    // Passing no name makes the loader take the file's own name, the one searched above; full path
    // mode plays no part here.
    ITexture* texture = loadTextureFromFile(file, nullptr, flag);
    if (!texture) {
        os::Printer::log("Could not load texture", file->getFileName(), ELL_WARNING);
        return nullptr;
    }
    return addCreated(texture);
}

ITexture* CTextureManager::loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
    if (!file)
        return nullptr;
    // The tag test consumes four bytes, so the starting position is kept and restored for
    // whichever reader comes next. A file shorter than the tag counts as not native, and a failed
    // seek ends the load.
    const s32 start = file->getPos();
    const c8* textureName = name ? name : file->getFileName();
    c8 tag[sizeof NativeTextureTag];
    const bool native =
        file->read(tag, sizeof tag) == s32(sizeof tag) && std::memcmp(tag, NativeTextureTag, sizeof tag) == 0;
    if (!file->seek(start))
        return nullptr;
    // A native file never reaches the image decoders, even when rejected.
    if (native)
        return Driver->createDeviceDependentNativeTextureFromFile(file, textureName, flag);

    IImage* image = Driver->createImageFromFile(file);
    if (!image)
        return nullptr;
    ITexture* texture = Driver->createDeviceDependentTexture(image, textureName);
    if (texture)
        os::Printer::log("Loaded texture", file->getFileName(), ELL_INFORMATION);
    // The image is released whether or not a texture came of it.
    image->drop();
    return texture;
}

ITexture* CTextureManager::getTextureByIndex(u32 index)
{
    return index < Textures.size() ? Textures[index].Texture : nullptr;
}

u32 CTextureManager::getTextureCount() const
{
    return Textures.size();
}

void CTextureManager::renameTexture(ITexture* texture, const c8* name)
{
    if (!texture)
        return;
    // Changing the name inside an entry can break the order without the array noticing, hence the
    // cleared flag before sorting.
    texture->Name = name ? name : "";
    Textures.set_sorted(false);
    sort();
}

void CTextureManager::addTexture(ITexture* texture)
{
    if (!texture)
        return;
    texture->grab();
    Textures.push_back(SEntry{ texture });
    Textures.set_sorted(false);
    sort();
}

ITexture* CTextureManager::addCreated(ITexture* texture)
{
    if (!texture)
        return nullptr;
    addTexture(texture);
    // The list has grabbed its own reference, so giving up the creation reference leaves the count
    // at one and the returned pointer valid while the entry stays.
    texture->drop();
    return texture;
}

ITexture* CTextureManager::addTexture(const c8* name, IImage* image)
{
    if (!name || !image)
        return nullptr;
    return addCreated(Driver->createDeviceDependentTexture(image, name));
}

ITexture* CTextureManager::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    if (!name)
        return nullptr;
    IImage* image = new CImage(format, size);
    image->fill(SColor(0, 0, 0, 0)); // a new texture starts transparent black, not as whatever memory held
    ITexture* texture = Driver->createDeviceDependentTexture(image, name);
    image->drop();
    return addCreated(texture);
}

void CTextureManager::removeTexture(ITexture* texture)
{
    if (!texture)
        return;
    // Walking downwards keeps the indices still to be visited valid after an erase, and going on
    // past the first match catches duplicate entries.
    for (u32 i = Textures.size(); i-- > 0;) {
        if (Textures[i].Texture == texture) {
            Textures.erase(i);
            texture->drop();
        }
    }
}

void CTextureManager::removeAllTextures()
{
    // Only the list's references are dropped, so a texture that someone else has grabbed outlives
    // the list.
    for (u32 i = 0; i < Textures.size(); ++i)
        Textures[i].Texture->drop();
    Textures.clear();
}

void CTextureManager::deleteAllTextures()
{
    removeAllTextures();
}

} // namespace video
} // namespace engine
