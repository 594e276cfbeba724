/*
 * Owns one scene-file block and the textures bound to it. The constructor sets the block up over
 * the file's own memory when allowed, otherwise through a reader. Textures are reached by the slot
 * number that bindTexture returns, and the destructor releases them before it drops the file.
 */
#include "collada/CResFile.h"

#include "CResFileReader.h"
#include "EngineDevice.h"
#include "collada/CResFileManager.h"
#include "io/IReadFile.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace engine {
namespace collada {

CResFile::CResFile(const c8* absolutePath, io::IReadFile* file, bool inPlace) : m_path(absolutePath)
{
    if (!file)
        return;
    if (inPlace && file->isAllInMemory()) {
        m_file = file;
        // Keeps the buffer given to the block alive until the destructor.
        m_file->grab();
        void* buffer = const_cast<void*>(file->getBuffer(nullptr));
        m_block.Init(buffer, u32(file->getSize()));
        return;
    }
    CResFileReader reader(file);
    m_block.Init(&reader);
}

CResFile::~CResFile()
{
    releaseTextures();
    if (m_file)
        m_file->drop();
}

video::ITexture* CResFile::getTexture(s32 slot) const
{
    return slot >= 0 && u32(slot) < m_textures.size() ? m_textures[u32(slot)] : nullptr;
}

s32 CResFile::bindTexture(video::ITexture* texture)
{
    // A null texture still takes a slot, and getTexture then returns null for it.
    if (texture)
        texture->grab();
    m_textures.push_back(texture);
    return s32(m_textures.size() - 1);
}

void CResFile::releaseTextures()
{
    CResFileManager* cache = CResFileManager::s_Inst;
    video::IVideoDriver* driver = cache && cache->getDevice() ? cache->getDevice()->getVideoDriver() : nullptr;
    const bool unloadUnused = cache && cache->getAutoUnload();
    for (u32 i = 0; i < m_textures.size(); ++i) {
        video::ITexture* texture = m_textures[i];
        if (!texture)
            continue;
        // After this drop only the driver's cache would hold it.
        const bool driverOnly = texture->getReferenceCount() == 2;
        // At a count of 2 this leaves one reference, so removeTexture still receives a live
        // object.
        texture->drop();
        if (unloadUnused && driver && driverOnly)
            driver->removeTexture(texture);
    }
    m_textures.clear();
}

} // namespace collada
} // namespace engine
