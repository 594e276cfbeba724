#pragma once
// An image in one of the engine's colour formats.

#include "EngineTypes.h"
#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "video/EColorFormat.h"
#include "video/SColor.h"

namespace engine {
namespace video {

class IImage : public virtual IReferenceCounted
{
public:
    // The pixel block, rows of getPitch() bytes.
    virtual void* lock() = 0;
    virtual void unlock() = 0;
    virtual const core::dimension2d<s32>& getDimension() const = 0;
    virtual u32 getBitsPerPixel() const = 0;
    virtual u32 getBytesPerPixel() const = 0;
    virtual u32 getImageDataSizeInBytes() const = 0;
    virtual u32 getImageDataSizeInPixels() const = 0;
    // Positions outside the image read as transparent black.
    virtual SColor getPixel(s32 x, s32 y) const = 0;
    // Positions outside the image are ignored.
    virtual void setPixel(s32 x, s32 y, SColor color) = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual u32 getRedMask() const = 0;
    virtual u32 getGreenMask() const = 0;
    virtual u32 getBlueMask() const = 0;
    virtual u32 getAlphaMask() const = 0;
    virtual u32 getPitch() const = 0;
    // Nearest-neighbour copy into memory of another size or format; a pitch
    // of 0 means packed rows.
    virtual void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch = 0) = 0;
    virtual void copyToScaling(IImage* target) = 0;
    virtual void copyTo(IImage* target, const core::position2d<s32>& position) = 0;
    virtual void copyTo(IImage* target, const core::position2d<s32>& position, const core::rect<s32>& sourceRect,
                        const core::rect<s32>* clipRect) = 0;
    // Alpha blend; with a colour other than opaque white the source is
    // modulated by it first.
    virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& position,
                                 const core::rect<s32>& sourceRect, SColor color, const core::rect<s32>* clipRect) = 0;
    virtual void fill(SColor color) = 0;
    // Box-filter downscaling (for mip levels): each target pixel averages
    // its box of source pixels, plus bias.
    virtual void copyToScalingBoxFilter(IImage* target, s32 bias = 0) = 0;
};

} // namespace video
} // namespace engine
