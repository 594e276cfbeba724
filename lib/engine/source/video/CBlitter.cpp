/*
 * Copies, blends or tints a rectangle of one image into another. The blit method asks get for the
 * row function that fits the operation and both formats, cuts the rectangles to the images and the
 * clip, then locks both images and hands over one job of addresses, pitches and sizes. The row
 * functions trust that job and do no clipping themselves. Formats without a matching function end
 * the blit before an image is locked.
 */
#include "video/CBlitter.h"

#include "video/CColorConverter.h"
#include "video/IImage.h"

#include "PixelAccess.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace video {

namespace {

// Runs op(source pixel, destination pixel) -> new destination pixel over the job.
template <typename In, typename Out, typename Op>
void blitPixels(const SBlitJob& job, Op op)
{
    // Rows advance by the pitch and pixels by the format's size, so padding at the end of a row is
    // neither read nor written.
    const u8* srcRow = static_cast<const u8*>(job.Src);
    u8* dstRow = static_cast<u8*>(job.Dst);
    for (u32 y = 0; y < job.Height; ++y, srcRow += job.SrcPitch, dstRow += job.DstPitch) {
        const u8* s = srcRow;
        u8* d = dstRow;
        for (u32 x = 0; x < job.Width; ++x, s += In::Size, d += Out::Size)
            Out::store(d, op(In::load(s), d));
    }
}

void copyRows(const SBlitJob& job)
{
    const u8* src = static_cast<const u8*>(job.Src);
    u8* dst = static_cast<u8*>(job.Dst);
    // The source pixel size serves for both sides, because get returns this function only when the
    // two formats are equal.
    const size_t rowBytes = size_t(job.Width) * job.SrcPixelMul;
    for (u32 y = 0; y < job.Height; ++y, src += job.SrcPitch, dst += job.DstPitch)
        std::memcpy(dst, src, rowBytes);
}

// Copies through the converter's run of the two formats.
template <ECOLOR_FORMAT From, ECOLOR_FORMAT To>
void convertRows(const SBlitJob& job)
{
    // The result is not tested for null, so a pair may only be listed in get's table if the
    // converter's own table has an entry for it.
    const CColorConverter::RunConverter convert = CColorConverter::getRunConverter(From, To);
    const u8* src = static_cast<const u8*>(job.Src);
    u8* dst = static_cast<u8*>(job.Dst);
    for (u32 y = 0; y < job.Height; ++y, src += job.SrcPitch, dst += job.DstPitch)
        convert(src, s32(job.Width), dst);
}

// 32 to 16: the colour is first multiplied by its own alpha.
void premultipliedA8R8G8B8toA1R5G5B5(const SBlitJob& job)
{
    blitPixels<pixel::Bits32, pixel::Bits16>(job, [](u32 c, const u8*) {
        const u32 alpha = c >> 24;
        // Adding the top bit stretches 0..255 to 0..256, so that the shift by 8 leaves a channel
        // unchanged at full alpha: 255 becomes 256, while 127 stays 127.
        const u32 f = alpha + (alpha >> 7);
        const u32 r = (((c >> 16) & 0xFF) * f) >> 8;
        const u32 g = (((c >> 8) & 0xFF) * f) >> 8;
        const u32 b = ((c & 0xFF) * f) >> 8;
        // The top bit of alpha survives this scaling: alpha 128 gives f = 129 and 32895 >> 8 =
        // 128, alpha 127 gives 126.
        const u32 a = (255 * f) >> 8;
        return u32(A8R8G8B8toA1R5G5B5((a << 24) | (r << 16) | (g << 8) | b));
    });
}

void A1R5G5B5toR8G8B8A8(const SBlitJob& job)
{
    // The converter's table has no direct run for this pair, so each pixel is widened to A8R8G8B8
    // first; the rotation then moves alpha from the top byte to the lowest.
    blitPixels<pixel::Bits16, pixel::Bits32>(
        job, [](u32 c, const u8*) { return CColorConverter::rotateLeft8(A1R5G5B5toA8R8G8B8(u16(c))); });
}

void blendRows16(const SBlitJob& job)
{
    // One bit of alpha allows no mixing: a source pixel with bit 15 set replaces the target pixel,
    // otherwise the target's own value is written back.
    blitPixels<pixel::Bits16, pixel::Bits16>(
        job, [](u32 s, const u8* d) { return (s & 0x8000) ? s : pixel::Bits16::load(d); });
}

void blendRows32(const SBlitJob& job)
{
    blitPixels<pixel::Bits32, pixel::Bits32>(
        job, [](u32 s, const u8* d) { return CBlitter::blend32(s, pixel::Bits32::load(d)); });
}

void colorBlendRows16(const SBlitJob& job)
{
    const u32 colour = job.Argb;
    // Each 8-bit channel of the colour keeps its top five bits; for red that is bits 19 to 23.
    const u32 r = (colour >> 19) & 0x1F;
    const u32 g = (colour >> 11) & 0x1F;
    const u32 b = (colour >> 3) & 0x1F;
    // Bit 31 of the colour lands on bit 15, so a colour with alpha below 128 lets no source pixel
    // through and the target keeps its contents.
    const u32 alphaBit = (colour >> 16) & 0x8000;
    blitPixels<pixel::Bits16, pixel::Bits16>(job, [=](u32 s, const u8* d) {
        const u32 bit = s & alphaBit;
        if (!bit)
            return pixel::Bits16::load(d);
        // The product of two 5-bit values is divided by 32, not 31, so full times full gives 961
        // >> 5 = 30.
        return bit | (((((s >> 10) & 0x1F) * r) >> 5) << 10) | (((((s >> 5) & 0x1F) * g) >> 5) << 5) |
            (((s & 0x1F) * b) >> 5);
    });
}

void colorBlendRows32(const SBlitJob& job)
{
    const u32 colour = job.Argb;
    blitPixels<pixel::Bits32, pixel::Bits32>(job, [=](u32 s, const u8* d) {
        // Modulating first lets the colour's alpha scale the source's alpha, which then decides
        // the weight of the blend.
        return CBlitter::blend32(CBlitter::modulate32(s, colour), pixel::Bits32::load(d));
    });
}

s32 blendChannel(u32 s, u32 d, u32 f)
{
    // The difference is taken signed because the source may be darker than the target. With s = 0,
    // d = 255 and f = 129 the step is -32895 / 256 = -128, giving 127. For f from 0 to 256 the
    // result stays between d and s, so it fits its byte.
    return s32(d) + (s32(s) - s32(d)) * s32(f) / 256;
}

} // namespace

u32 CBlitter::blend32(u32 src, u32 dst)
{
    const u32 alpha = src >> 24;
    if (alpha == 0)
        return dst;
    if (alpha == 255)
        return src;
    const u32 f = alpha + (alpha >> 7);
    u32 result = 0;
    for (u32 shift = 0; shift < 24; shift += 8)
        result |= u32(blendChannel((src >> shift) & 0xFF, (dst >> shift) & 0xFF, f)) << shift;
    // Alpha moves towards 255 by the source's weight: source alpha 128 over an empty target gives
    // 128, and an opaque target stays at 255.
    return result | (u32(blendChannel(255, dst >> 24, f)) << 24);
}

u32 CBlitter::modulate32(u32 src, u32 argb)
{
    u32 result = 0;
    // All four channels are scaled, alpha included. Dividing by 256 makes 255 times 255 come out
    // as 254.
    for (u32 shift = 0; shift < 32; shift += 8)
        result |= ((((src >> shift) & 0xFF) * ((argb >> shift) & 0xFF)) >> 8) << shift;
    return result;
}

CBlitter::Blitter CBlitter::get(EBLIT_OPERATION operation, ECOLOR_FORMAT srcFormat, ECOLOR_FORMAT dstFormat)
{
    struct Entry
    {
        EBLIT_OPERATION Operation;
        ECOLOR_FORMAT Src;
        ECOLOR_FORMAT Dst;
        Blitter Run;
    };
    static const Entry table[] = {
        { EBO_COPY, ECF_A8R8G8B8, ECF_A1R5G5B5, premultipliedA8R8G8B8toA1R5G5B5 },
        { EBO_COPY, ECF_R8G8B8, ECF_A1R5G5B5, convertRows<ECF_R8G8B8, ECF_A1R5G5B5> },
        { EBO_COPY, ECF_A1R5G5B5, ECF_A8R8G8B8, convertRows<ECF_A1R5G5B5, ECF_A8R8G8B8> },
        { EBO_COPY, ECF_A1R5G5B5, ECF_R8G8B8A8, A1R5G5B5toR8G8B8A8 },
        { EBO_COPY, ECF_R8G8B8, ECF_A8R8G8B8, convertRows<ECF_R8G8B8, ECF_A8R8G8B8> },
        { EBO_COPY, ECF_A8R8G8B8, ECF_R8G8B8A8, convertRows<ECF_A8R8G8B8, ECF_R8G8B8A8> },
        // Textures are built from decoded images in these formats as well.
        { EBO_COPY, ECF_R5G6B5, ECF_A8R8G8B8, convertRows<ECF_R5G6B5, ECF_A8R8G8B8> },
        { EBO_COPY, ECF_R8G8B8A8, ECF_A8R8G8B8, convertRows<ECF_R8G8B8A8, ECF_A8R8G8B8> },
        { EBO_ALPHA_BLEND, ECF_A1R5G5B5, ECF_A1R5G5B5, blendRows16 },
        { EBO_ALPHA_BLEND, ECF_A8R8G8B8, ECF_A8R8G8B8, blendRows32 },
        { EBO_COLOR_BLEND, ECF_A1R5G5B5, ECF_A1R5G5B5, colorBlendRows16 },
        { EBO_COLOR_BLEND, ECF_A8R8G8B8, ECF_A8R8G8B8, colorBlendRows32 },
    };
    // Equal formats need no table entry for a plain copy; those reporting zero bits per pixel are
    // left out, since rows are copied by whole pixels.
    if (operation == EBO_COPY && srcFormat == dstFormat && SColorFormatInfo::of(srcFormat).BitsPerPixel != 0)
        return copyRows;
    for (const Entry& entry : table) {
        if (entry.Operation == operation && entry.Src == srcFormat && entry.Dst == dstFormat)
            return entry.Run;
    }
    return nullptr;
}

s32 CBlitter::blit(EBLIT_OPERATION operation, IImage* target, const core::rect<s32>* clipRect,
                   const core::position2d<s32>* position, IImage* source, const core::rect<s32>* sourceRect, u32 argb)
{
    if (!target || !source)
        return 0;
    const Blitter blitter = get(operation, source->getColorFormat(), target->getColorFormat());
    if (!blitter)
        return 0;

    const core::dimension2d<s32>& sourceSize = source->getDimension();
    const core::dimension2d<s32>& targetSize = target->getDimension();
    core::rect<s32> from = sourceRect ? *sourceRect : core::rect<s32>(0, 0, sourceSize.Width, sourceSize.Height);
    core::position2d<s32> at = position ? *position : core::position2d<s32>(0, 0);
    // A source rectangle reaching past the source is cut, and the position
    // follows its corner.
    at.X += std::max(0, -from.UpperLeftCorner.X);
    at.Y += std::max(0, -from.UpperLeftCorner.Y);
    // The corner may be clamped only after the position has used its negative part. A source
    // rectangle from X -10 to 20 placed at 5 becomes 0 to 20 placed at 15.
    from.UpperLeftCorner.X = std::max(0, from.UpperLeftCorner.X);
    from.UpperLeftCorner.Y = std::max(0, from.UpperLeftCorner.Y);
    from.LowerRightCorner.X = std::min(sourceSize.Width, from.LowerRightCorner.X);
    from.LowerRightCorner.Y = std::min(sourceSize.Height, from.LowerRightCorner.Y);

    core::rect<s32> clip = clipRect ? *clipRect : core::rect<s32>(0, 0, targetSize.Width, targetSize.Height);
    // The area drawn is the overlap of the clip, the placed source rectangle and the target, in
    // target coordinates.
    const s32 left = std::max({ clip.UpperLeftCorner.X, at.X, 0 });
    const s32 top = std::max({ clip.UpperLeftCorner.Y, at.Y, 0 });
    const s32 right = std::min({ clip.LowerRightCorner.X, at.X + from.getWidth(), targetSize.Width });
    const s32 bottom = std::min({ clip.LowerRightCorner.Y, at.Y + from.getHeight(), targetSize.Height });
    // Inverted rectangles end here too, so the unsigned width and height below are at least 1.
    if (left >= right || top >= bottom)
        return 0;

    SBlitJob job;
    job.Argb = argb;
    job.Width = u32(right - left);
    job.Height = u32(bottom - top);
    job.SrcPitch = source->getPitch();
    job.DstPitch = target->getPitch();
    job.SrcPixelMul = source->getBytesPerPixel();
    job.DstPixelMul = target->getBytesPerPixel();
    // What was cut off at the left or top is skipped in the source as well: a source placed at X
    // -4 starts at target column 0 with source column 4.
    const s32 sourceX = from.UpperLeftCorner.X + (left - at.X);
    const s32 sourceY = from.UpperLeftCorner.Y + (top - at.Y);
    job.Src =
        static_cast<const u8*>(source->lock()) + size_t(sourceY) * job.SrcPitch + size_t(sourceX) * job.SrcPixelMul;
    job.Dst = static_cast<u8*>(target->lock()) + size_t(top) * job.DstPitch + size_t(left) * job.DstPixelMul;
    blitter(job);
    target->unlock();
    source->unlock();
    return 1;
}

} // namespace video
} // namespace engine
