#pragma once
// A texture of the video driver. Its name is fixed at construction (lower
// cased) and changes only through the texture manager, whose sorted list
// depends on it.

#include "EngineTypes.h"
#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "core/string.h"
#include "video/EColorFormat.h"
#include "video/EDriverTypes.h"

namespace engine {
namespace video {

class CTextureManager;

class ITexture : public virtual IReferenceCounted
{
public:
    // Bytes 'A' to 'Z' of the name are lower-cased; null gives "".
    explicit ITexture(const c8* name);

    // The pixels for editing; unlock sends them to the GPU again.
    virtual void* lock(bool readOnly = false) = 0;
    virtual void unlock() = 0;
    // The size of the image the texture was made from.
    virtual const core::dimension2d<s32>& getOriginalSize() const = 0;
    // The size of the texture itself (powers of two, at most the maximum).
    virtual const core::dimension2d<s32>& getSize() const = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual u32 getPitch() const = 0;
    virtual void regenerateMipMapLevels() = 0;
    virtual void copyPixelsFromColorBuffer(const core::rect<s32>& area) { }

    const core::stringc& getName() const { return Name; }
    // The texture's place in the order textures were made (from 1): render
    // lists sort by it rather than by address, so a run draws its ties in
    // the same order every time, whatever the allocator hands out.
    u32 getSerial() const { return Serial; }
    // The serial of a texture that may be absent: 0 for no texture.
    static u32 serialOf(const ITexture* texture) { return texture ? texture->getSerial() : 0u; }

    // Bits of PendingParameters: the sampling parameters not yet sent, and
    // the mark of a texture made with mipmaps.
    enum : u32
    {
        EPP_MIN_FILTER = 0x01,
        EPP_MAG_FILTER = 0x02,
        EPP_LOD_BIAS = 0x20,
        EPP_HAS_MIPMAPS = 0x100
    };
    // Filter codes: 0 nearest, 1 linear, 2 to 5 the mipmap filters
    // (nearest or linear within a level, then nearest or linear between
    // levels); 5 is trilinear.
    enum : u8
    {
        ETF_LINEAR = 1,
        ETF_LINEAR_MIPMAP_LINEAR = 5
    };
    bool hasMipMaps() const { return (PendingParameters & EPP_HAS_MIPMAPS) != 0; }

    // Sampling parameters, applied by the GPU texture; the pending mask
    // names those not yet sent.
    u8 MinFilter = 1;
    u8 MagFilter = 1;
    u8 WrapU = 0;
    u8 WrapV = 0;
    f32 MaxAnisotropy = 1.0f;
    f32 LODBias = 0.0f;
    u32 Reserved[2] = { 0, 0 };
    u32 PendingParameters = 0xFF;

private:
    friend class CTextureManager;
    core::stringc Name;
    u32 Serial;
};

} // namespace video
} // namespace engine
