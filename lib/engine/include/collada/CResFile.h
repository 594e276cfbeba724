#pragma once
// One loaded scene file: its relocated block, the absolute path it is cached
// under, and the textures its images name. A resource starts with one
// reference, the cache's; everything built from the file holds one more
// through its database.
//
// The block belongs to the resource when it was streamed from a file; in
// the in-place form it is the buffer of an in-memory engine file that the
// resource keeps.

#include "IReferenceCounted.h"
#include "collada/ColladaRecords.h"
#include "core/array.h"
#include "core/string.h"
#include "res/File.h"

namespace engine {
namespace io {
class IReadFile;
}
namespace video {
class ITexture;
}
namespace collada {

class CResFile : public IReferenceCounted
{
public:
    // In place when inPlace is set and file is held in memory; otherwise
    // streamed from the file's current position.
    CResFile(const c8* absolutePath, io::IReadFile* file, bool inPlace);
    ~CResFile() override;

    const core::stringc& getPath() const { return m_path; }
    // False when the block was refused (no "BRES", or a fix-up table or
    // entry outside it).
    bool isValid() const { return m_block.isValid(); }
    const res::File& getBlock() const { return m_block; }
    // The root record, or null for a refused block.
    SCollada* getRoot() const { return static_cast<SCollada*>(m_block.getRoot()); }

    // The texture bound to a texture slot of the block (an image's or an
    // image list's), null for a missing texture or an unknown slot.
    video::ITexture* getTexture(s32 slot) const;
    // Keeps a reference on texture (which may be null) and returns its slot.
    s32 bindTexture(video::ITexture* texture);
    // Drops the bound textures; with the cache's auto-unload on, also
    // removes from the driver those that only the driver still holds.
    void releaseTextures();

private:
    core::stringc m_path;
    io::IReadFile* m_file = nullptr;
    res::File m_block;
    core::array<video::ITexture*> m_textures;
};

} // namespace collada
} // namespace engine
