/*
 * Holds a block of pixels in one colour format and converts, copies, fills and scales it in
 * software. The constructors let initFormat fix the size and pitch, then either take over a
 * caller's block or allocate one that the destructor frees. Access to single pixels goes through
 * A8R8G8B8, with encode and decode translating to and from the stored format. Copies go to
 * CBlitter first, while scaling to another size is done here, taking one source pixel or the
 * average of a box for each target pixel.
 */
#include "video/CImage.h"

#include "MemHint.h"
#include "video/CBlitter.h"
#include "video/CColorConverter.h"

#include "PixelAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace video {

namespace {

u8* allocatePixels(size_t bytes)
{
    return static_cast<u8*>(operator new[](bytes, EMH_DEFAULT));
}

// Counterpart of allocatePixels: a block must come back through the operator delete[] that takes
// the same hint.
void freePixels(void* block)
{
    operator delete[](block, EMH_DEFAULT);
}

// The image's own pixel value of a colour; false for formats that store
// nothing.
bool encode(ECOLOR_FORMAT format, SColor color, u32& value)
{
    const u32 argb = color.toA8R8G8B8();
    switch (format) {
    case ECF_A1R5G5B5:
        value = A8R8G8B8toA1R5G5B5(argb);
        return true;
    case ECF_R5G6B5:
        value = A8R8G8B8toR5G6B5(argb);
        return true;
    case ECF_R8G8B8:
        value = argb & 0xFFFFFF;
        return true;
    case ECF_A8R8G8B8:
        value = argb;
        return true;
    case ECF_R8G8B8A8:
        value = CColorConverter::rotateLeft8(argb);
        return true;
    case ECF_A8:
        value = argb >> 24;
        return true;
    }
    return false;
}

// Widens a stored pixel to A8R8G8B8. R5G6B5 and R8G8B8 come back opaque, ECF_A8 as black with the
// stored alpha, and a format not listed as 0.
u32 decode(ECOLOR_FORMAT format, const u8* pixel)
{
    switch (format) {
    case ECF_A1R5G5B5:
        return A1R5G5B5toA8R8G8B8(u16(pixel::Bits16::load(pixel)));
    case ECF_R5G6B5: {
        const u32 c = pixel::Bits16::load(pixel);
        // Each channel moves to the top of its byte and the low bits stay zero, so white, 0xFFFF,
        // reads back as 0xFFF8FCF8.
        return 0xFF000000u | ((c & 0xF800) << 8) | ((c & 0x07E0) << 5) | ((c & 0x1F) << 3);
    }
    case ECF_R8G8B8:
        return 0xFF000000u | pixel::Bits24::load(pixel);
    case ECF_A8R8G8B8:
        return pixel::Bits32::load(pixel);
    case ECF_R8G8B8A8:
        return CColorConverter::rotateRight8(pixel::Bits32::load(pixel));
    case ECF_A8:
        return u32(pixel[0]) << 24;
    }
    return 0;
}

void storePixel(u8* pixel, u32 bytesPerPixel, u32 value)
{
    switch (bytesPerPixel) {
    case 1:
        pixel[0] = u8(value);
        break;
    case 2:
        pixel::Bits16::store(pixel, value);
        break;
    case 3:
        pixel::Bits24::store(pixel, value);
        break;
    case 4:
        pixel::Bits32::store(pixel, value);
        break;
    }
}

} // namespace

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    initFormat(format, size);
    allocate();
}

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory,
               bool deleteMemory)
{
    initFormat(format, size);
    // An adopted block is used in place, so it must already have this image's packed row layout.
    // With deleteMemory set it is released by freePixels and has to come from the matching
    // operator new[]. Otherwise the data is copied and deleteMemory has no effect.
    if (ownForeignMemory && data) {
        Data = static_cast<u8*>(data);
        DeleteMemory = deleteMemory;
        return;
    }
    allocate();
    if (data)
        std::memcpy(Data, data, dataSize());
}

CImage::CImage(ECOLOR_FORMAT format, IImage* source)
{
    initFormat(format, source ? source->getDimension() : core::dimension2d<s32>(0, 0));
    allocate();
    if (CBlitter::blit(EBO_COPY, this, nullptr, nullptr, source, nullptr, 0))
        return;
    // Pairs the blitter leaves out (R5G6B5 to A1R5G5B5, for one) convert row by row.
    const CColorConverter::RunConverter convert =
        source ? CColorConverter::getRunConverter(source->getColorFormat(), format) : nullptr;
    // Also reached for a null source, which gives an empty image. Returning before lock() keeps
    // the lock and unlock calls paired.
    if (!convert) {
        std::memset(Data, 0, dataSize());
        return;
    }
    const u8* in = static_cast<const u8*>(source->lock());
    // Row starts are computed separately on both sides because the source may have a different
    // pitch.
    for (s32 y = 0; y < Size.Height; ++y)
        convert(in + size_t(y) * source->getPitch(), Size.Width, Data + size_t(y) * Pitch);
    source->unlock();
}

CImage::CImage(IImage* source, const core::position2d<s32>& position, const core::dimension2d<s32>& size)
{
    initFormat(source ? source->getColorFormat() : ECF_A8R8G8B8, size);
    allocate();
    std::memset(Data, 0, dataSize()); // parts outside the source stay transparent black
    const core::rect<s32> sourceRect(position, size);
    CBlitter::blit(EBO_COPY, this, nullptr, nullptr, source, &sourceRect, 0);
}

CImage::~CImage()
{
    if (DeleteMemory)
        freePixels(Data);
}

// Must run before allocate, which takes its byte count from the values set here. Negative sizes
// become 0, and rows carry no padding: 5 pixels at 2 bytes each give a pitch of 10.
void CImage::initFormat(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    const SColorFormatInfo& info = SColorFormatInfo::of(format);
    Format = format;
    Size = core::dimension2d<s32>(std::max(0, size.Width), std::max(0, size.Height));
    BitsPerPixel = u8(info.BitsPerPixel);
    BytesPerPixel = u8(info.bytesPerPixel());
    Pitch = u32(Size.Width) * BytesPerPixel;
    RedMask = info.RedMask;
    GreenMask = info.GreenMask;
    BlueMask = info.BlueMask;
    AlphaMask = info.AlphaMask;
}

// Replaces Data without releasing an earlier block, so it may run only once per object.
void CImage::allocate()
{
    Data = allocatePixels(dataSize());
    DeleteMemory = true;
}

// A position outside the image reads as transparent black instead of touching memory.
SColor CImage::getPixel(s32 x, s32 y) const
{
    if (!inside(x, y))
        return SColor::fromA8R8G8B8(0);
    return SColor::fromA8R8G8B8(decode(Format, pixelAddress(x, y)));
}

void CImage::setPixel(s32 x, s32 y, SColor color)
{
    u32 value;
    // The order of the tests matters: value is set only once encode has returned true. Positions
    // outside the image and formats that encode rejects leave the pixels unchanged.
    if (inside(x, y) && encode(Format, color, value))
        storePixel(pixelAddress(x, y), BytesPerPixel, value);
}

void CImage::fill(SColor color)
{
    // Only pixels of 2 or 4 bytes repeat evenly in the 32-bit words written below; images in other
    // formats are left as they are.
    if (Format != ECF_A1R5G5B5 && Format != ECF_R5G6B5 && Format != ECF_A8R8G8B8)
        return;
    u32 value = 0;
    encode(Format, color, value);
    // Two equal halves make one word hold two pixels, for example 0x7C00 becomes 0x7C007C00.
    const u32 pattern = BytesPerPixel == 2 ? (value | (value << 16)) : value;
    const size_t bytes = dataSize();
    const size_t words = bytes / 4;
    u8* out = Data;
    for (size_t i = 0; i < words; ++i, out += 4)
        pixel::Bits32::store(out, pattern);
    // An odd pixel count of a 16-bit image leaves one half word.
    std::memcpy(out, &pattern, bytes - words * 4);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& position)
{
    CBlitter::blit(EBO_COPY, target, nullptr, &position, this, nullptr, 0);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& position, const core::rect<s32>& sourceRect,
                    const core::rect<s32>* clipRect)
{
    CBlitter::blit(EBO_COPY, target, clipRect, &position, this, &sourceRect, 0);
}

void CImage::copyToWithAlpha(IImage* target, const core::position2d<s32>& position, const core::rect<s32>& sourceRect,
                             SColor color, const core::rect<s32>* clipRect)
{
    const u32 argb = color.toA8R8G8B8();
    // Opaque white selects the plain alpha blend; any other colour, including white with less
    // alpha, selects the colour blend.
    const EBLIT_OPERATION operation = argb == 0xFFFFFFFFu ? EBO_ALPHA_BLEND : EBO_COLOR_BLEND;
    CBlitter::blit(operation, target, clipRect, &position, this, &sourceRect, argb);
}

void CImage::copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch)
{
    if (!target || width <= 0 || height <= 0)
        return;
    const u32 targetBytesPerPixel = SColorFormatInfo::of(format).bytesPerPixel();
    // A pitch of 0 stands for tightly packed target rows.
    if (pitch == 0)
        pitch = u32(width) * targetBytesPerPixel;
    u8* out = static_cast<u8*>(target);

    if (format == Format && width == Size.Width && height == Size.Height) {
        if (pitch == Pitch) {
            std::memcpy(out, Data, dataSize());
            return;
        }
        // With differing pitches, only the bytes that fit both rows are copied, and the rest of a
        // longer target row is zeroed.
        const size_t rowBytes = std::min<size_t>(Pitch, pitch);
        for (s32 y = 0; y < height; ++y, out += pitch) {
            std::memcpy(out, Data + size_t(y) * Pitch, rowBytes);
            std::memset(out + rowBytes, 0, pitch - rowBytes);
        }
        return;
    }

    const CColorConverter::RunConverter convert = CColorConverter::getRunConverter(Format, format);
    if (!convert || Size.Width == 0 || Size.Height == 0)
        return;
    // Source step per target pixel. Going from 4 columns to 2 gives a step of 2 and reads columns
    // 0 and 2; going from 2 to 4 gives 0.5 and reads 0, 0, 1, 1.
    const f32 stepX = f32(Size.Width) / f32(width);
    const f32 stepY = f32(Size.Height) / f32(height);
    f32 sy = 0.0f;
    for (s32 y = 0; y < height; ++y, sy += stepY, out += pitch) {
        // Repeated float additions can drift upwards, so the index is held to the last row.
        const s32 row = std::min(s32(sy), Size.Height - 1);
        f32 sx = 0.0f;
        for (s32 x = 0; x < width; ++x, sx += stepX) {
            const s32 column = std::min(s32(sx), Size.Width - 1);
            convert(pixelAddress(column, row), 1, out + size_t(x) * targetBytesPerPixel);
        }
    }
}

void CImage::copyToScaling(IImage* target)
{
    if (!target)
        return;
    const core::dimension2d<s32>& size = target->getDimension();
    // Equal sizes need no resampling, so the blitter does the copy.
    if (size == Size) {
        copyTo(target, core::position2d<s32>(0, 0));
        return;
    }
    copyToScaling(target->lock(), size.Width, size.Height, target->getColorFormat(), target->getPitch());
    target->unlock();
}

void CImage::copyToScalingBoxFilter(IImage* target, s32 bias)
{
    if (!target)
        return;
    const core::dimension2d<s32> size = target->getDimension();
    if (size.Width <= 0 || size.Height <= 0)
        return;
    const f32 stepX = f32(Size.Width) / f32(size.Width);
    const f32 stepY = f32(Size.Height) / f32(size.Height);
    // The box is rounded up to whole pixels, so neighbouring boxes overlap when the ratio is
    // fractional: 3 columns to 2 gives a step of 1.5 and boxes covering columns 0-1 and 1-2.
    const s32 boxWidth = s32(std::ceil(stepX));
    const s32 boxHeight = s32(std::ceil(stepY));
    s32 shift = 0;
    // Finds the largest power of two not above the box area, so that a shift can replace the
    // division. Halving both sides gives a 2x2 box, area 4 and shift 2.
    while (shift < 31 && (s64(1) << (shift + 1)) <= s64(boxWidth) * boxHeight)
        ++shift;

    target->lock();
    f32 sy = 0.0f;
    for (s32 y = 0; y < size.Height; ++y, sy += stepY) {
        f32 sx = 0.0f;
        for (s32 x = 0; x < size.Width; ++x, sx += stepX) {
            const s32 originX = s32(std::floor(sx));
            const s32 originY = s32(std::floor(sy));
            s64 sum[4] = { 0, 0, 0, 0 };
            for (s32 by = 0; by < boxHeight; ++by) {
                for (s32 bx = 0; bx < boxWidth; ++bx) {
                    const u32 argb = getPixel(originX + bx, originY + by).toA8R8G8B8();
                    for (u32 channel = 0; channel < 4; ++channel)
                        sum[channel] += (argb >> (channel * 8)) & 0xFF;
                }
            }
            u32 argb = 0;
            for (u32 channel = 0; channel < 4; ++channel) {
                // The bias is added after the shift, to alpha as well as to the colours, and the
                // clamp keeps the result from spilling into the neighbouring channel.
                const s64 value = std::clamp<s64>((sum[channel] >> shift) + bias, 0, 255);
                argb |= u32(value) << (channel * 8);
            }
            target->setPixel(x, y, SColor::fromA8R8G8B8(argb));
        }
    }
    target->unlock();
}

} // namespace video
} // namespace engine
