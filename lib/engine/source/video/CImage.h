#pragma once
// The engine's image: a pixel block in one colour format.

#include "video/IImage.h"

namespace engine {
namespace video {

class CImage : public IImage
{
public:
    // Uninitialised pixels.
    CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);
    // With ownForeignMemory the image uses data as it is and frees it when
    // deleteMemory is set; otherwise it copies data into a block of its own,
    // which it always frees.
    CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory = true,
           bool deleteMemory = true);
    // A converted copy; pixels no blit can convert are transparent black.
    CImage(ECOLOR_FORMAT format, IImage* source);
    // A copy of the rectangle of the given size at position.
    CImage(IImage* source, const core::position2d<s32>& position, const core::dimension2d<s32>& size);
    ~CImage() override;

    void* lock() override { return Data; }
    void unlock() override { }
    const core::dimension2d<s32>& getDimension() const override { return Size; }
    u32 getBitsPerPixel() const override { return BitsPerPixel; }
    u32 getBytesPerPixel() const override { return BytesPerPixel; }
    u32 getImageDataSizeInBytes() const override { return u32(Size.Height) * Pitch; }
    u32 getImageDataSizeInPixels() const override { return u32(Size.Width) * u32(Size.Height); }
    SColor getPixel(s32 x, s32 y) const override;
    void setPixel(s32 x, s32 y, SColor color) override;
    ECOLOR_FORMAT getColorFormat() const override { return Format; }
    u32 getRedMask() const override { return RedMask; }
    u32 getGreenMask() const override { return GreenMask; }
    u32 getBlueMask() const override { return BlueMask; }
    u32 getAlphaMask() const override { return AlphaMask; }
    u32 getPitch() const override { return Pitch; }
    void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch = 0) override;
    void copyToScaling(IImage* target) override;
    void copyTo(IImage* target, const core::position2d<s32>& position) override;
    void copyTo(IImage* target, const core::position2d<s32>& position, const core::rect<s32>& sourceRect,
                const core::rect<s32>* clipRect) override;
    void copyToWithAlpha(IImage* target, const core::position2d<s32>& position, const core::rect<s32>& sourceRect,
                         SColor color, const core::rect<s32>* clipRect) override;
    void fill(SColor color) override;
    void copyToScalingBoxFilter(IImage* target, s32 bias = 0) override;

private:
    void initFormat(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);
    void allocate();
    size_t dataSize() const { return size_t(Size.Height) * Pitch; }
    u8* pixelAddress(s32 x, s32 y) const { return Data + size_t(y) * Pitch + size_t(x) * BytesPerPixel; }
    bool inside(s32 x, s32 y) const { return x >= 0 && y >= 0 && x < Size.Width && y < Size.Height; }

    u8* Data = nullptr;
    core::dimension2d<s32> Size;
    u8 BitsPerPixel = 0;
    u8 BytesPerPixel = 0;
    u32 Pitch = 0;
    ECOLOR_FORMAT Format = ECF_A8R8G8B8;
    bool DeleteMemory = true;
    u32 RedMask = 0;
    u32 GreenMask = 0;
    u32 BlueMask = 0;
    u32 AlphaMask = 0;
};

} // namespace video
} // namespace engine
