/*
 * Converts pixels between colour formats, either as runs or as whole decoded images. Runs go
 * through a table indexed by source and destination format, whose entries load a pixel into a
 * 32-bit word, map it and store it in the other size. The decoder functions instead walk an image
 * row by row, skip the input's padding and write packed rows, top-down or flipped. Nothing here
 * allocates or keeps state, so the caller must supply an output large enough for the result.
 */
#include "video/CColorConverter.h"

#include "PixelAccess.h"

#include <cstring>

namespace engine {
namespace video {

namespace {

// The mapping is a template argument, so each format pair becomes a plain function that fits the
// table. A count of zero or less converts nothing.
template <typename In, typename Out, u32 (*Map)(u32)>
void convertRun(const void* src, s32 count, void* dst)
{
    const u8* in = static_cast<const u8*>(src);
    u8* out = static_cast<u8*>(dst);
    for (s32 i = 0; i < count; ++i, in += In::Size, out += Out::Size)
        Out::store(out, Map(In::load(in)));
}

template <s32 Size>
void copyRun(const void* src, s32 count, void* dst)
{
    // A negative count would turn into a huge size_t, so it is stopped here.
    if (count > 0)
        std::memcpy(dst, src, size_t(count) * Size);
}

u32 a1r5g5b5ToR5g6b5(u32 c)
{
    return CColorConverter::A1R5G5B5toR5G6B5(u16(c));
}
u32 a1r5g5b5ToRgb(u32 c)
{
    // Each 5-bit channel moves to the top of its byte and the low three bits stay zero, so full
    // intensity 31 becomes 248, not 255.
    return ((c & 0x7C00) << 9) | ((c & 0x03E0) << 6) | ((c & 0x1F) << 3);
}
u32 a1r5g5b5ToArgb(u32 c)
{
    return A1R5G5B5toA8R8G8B8(u16(c));
}
u32 r5g6b5ToA1r5g5b5(u32 c)
{
    return CColorConverter::R5G6B5toA1R5G5B5(u16(c));
}
u32 r5g6b5ToRgb(u32 c)
{
    // Green has six bits and reaches 63 << 2 = 252; red and blue reach 248.
    return ((c & 0xF800) << 8) | ((c & 0x07E0) << 5) | ((c & 0x1F) << 3);
}
u32 r5g6b5ToArgb(u32 c)
{
    // The source has no alpha, so the pixel is made opaque.
    return 0xFF000000u | r5g6b5ToRgb(c);
}
u32 rgbToA1r5g5b5(u32 c)
{
    return CColorConverter::RGBtoA1R5G5B5(c >> 16, (c >> 8) & 0xFF, c & 0xFF);
}
u32 rgbToR5g6b5(u32 c)
{
    return CColorConverter::RGBtoR5G6B5(c >> 16, (c >> 8) & 0xFF, c & 0xFF);
}
u32 rgbToArgb(u32 c)
{
    return 0xFF000000u | c;
}
u32 argbToA1r5g5b5(u32 c)
{
    return A8R8G8B8toA1R5G5B5(c);
}
u32 argbToR5g6b5(u32 c)
{
    return A8R8G8B8toR5G6B5(c);
}
u32 argbToRgb(u32 c)
{
    // Alpha is dropped without being multiplied into the colour.
    return c & 0xFFFFFF;
}
u32 argbToRgba(u32 c)
{
    return CColorConverter::rotateLeft8(c);
}
u32 rgbaToArgb(u32 c)
{
    return CColorConverter::rotateRight8(c);
}

// The format's enum value is the index, so a further format needs its own row and column in the
// same order.
constexpr s32 FormatCount = 6;

// Rows: source format; columns: destination format (ECOLOR_FORMAT order).
const CColorConverter::RunConverter RunConverters[FormatCount][FormatCount] = {
    { copyRun<2>, convertRun<pixel::Bits16, pixel::Bits16, a1r5g5b5ToR5g6b5>,
      convertRun<pixel::Bits16, pixel::Bits24, a1r5g5b5ToRgb>, convertRun<pixel::Bits16, pixel::Bits32, a1r5g5b5ToArgb>,
      nullptr, nullptr },
    { convertRun<pixel::Bits16, pixel::Bits16, r5g6b5ToA1r5g5b5>, copyRun<2>,
      convertRun<pixel::Bits16, pixel::Bits24, r5g6b5ToRgb>, convertRun<pixel::Bits16, pixel::Bits32, r5g6b5ToArgb>,
      nullptr, nullptr },
    { convertRun<pixel::Bits24, pixel::Bits16, rgbToA1r5g5b5>, convertRun<pixel::Bits24, pixel::Bits16, rgbToR5g6b5>,
      copyRun<3>, convertRun<pixel::Bits24, pixel::Bits32, rgbToArgb>, nullptr, nullptr },
    { convertRun<pixel::Bits32, pixel::Bits16, argbToA1r5g5b5>, convertRun<pixel::Bits32, pixel::Bits16, argbToR5g6b5>,
      convertRun<pixel::Bits32, pixel::Bits24, argbToRgb>, copyRun<4>,
      convertRun<pixel::Bits32, pixel::Bits32, argbToRgba>, nullptr },
    { nullptr, nullptr, nullptr, convertRun<pixel::Bits32, pixel::Bits32, rgbaToArgb>, copyRun<4>, nullptr },
    { nullptr, nullptr, nullptr, nullptr, nullptr, copyRun<1> },
};

template <typename Pixel>
Pixel* outputRow(Pixel* out, s32 width, s32 height, s32 y, bool flip)
{
    // Flipping sends the first input row to the last output row: with height 4, row 0 goes to row
    // 3. The offset is counted in pixels.
    return out + size_t(flip ? height - 1 - y : y) * size_t(width);
}

void storeWord(u16* out, u16 v)
{
    // Copying bytes avoids a direct u16 store, which would need an aligned address.
    std::memcpy(out, &v, sizeof v);
}

u16 paletteEntry(const u32* palette, u32 index)
{
    // Any alpha held by the palette is overridden with 255. The index is not checked, so the
    // palette must cover every value the image uses.
    return A8R8G8B8toA1R5G5B5(palette[index] | 0xFF000000u);
}

} // namespace

CColorConverter::RunConverter CColorConverter::getRunConverter(ECOLOR_FORMAT srcFormat, ECOLOR_FORMAT dstFormat)
{
    const u32 s = u32(srcFormat);
    const u32 d = u32(dstFormat);
    // The casts to unsigned make negative enum values fail the same bound check as too large ones.
    return s < FormatCount && d < FormatCount ? RunConverters[s][d] : nullptr;
}

void CColorConverter::convert_viaFormat(const void* src, ECOLOR_FORMAT srcFormat, s32 count, void* dst,
                                        ECOLOR_FORMAT dstFormat)
{
    if (const RunConverter convert = getRunConverter(srcFormat, dstFormat))
        convert(src, count, dst);
}

void CColorConverter::convert_A1R5G5B5toA8R8G8B8(const void* src, s32 count, void* dst)
{
    // The pair is fixed, so the run is called directly without a table lookup.
    convertRun<pixel::Bits16, pixel::Bits32, a1r5g5b5ToArgb>(src, count, dst);
}

void CColorConverter::convert_R5G6B5toR8G8B8(const void* src, s32 count, void* dst)
{
    convertRun<pixel::Bits16, pixel::Bits24, r5g6b5ToRgb>(src, count, dst);
}

void CColorConverter::convert_R8G8B8toR8G8B8(const void* src, s32 count, void* dst)
{
    copyRun<3>(src, count, dst);
}

void CColorConverter::convert_A8R8G8B8toA8R8G8B8(const void* src, s32 count, void* dst)
{
    copyRun<4>(src, count, dst);
}

void CColorConverter::convert1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad, bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        u16* row = outputRow(out, width, height, y, flip);
        for (s32 x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1. A row takes
            // whole bytes, so width 10 uses two before the padding.
            const bool set = (in[x >> 3] >> (7 - (x & 7))) & 1;
            // Set bits become opaque white and clear bits opaque black.
            storeWord(row + x, set ? 0xFFFF : 0x8000);
        }
        in += (width + 7) / 8 + linePad;
    }
}

void CColorConverter::convert4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette, s32 linePad,
                                         bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        u16* row = outputRow(out, width, height, y, flip);
        for (s32 x = 0; x < width; ++x) {
            // Even pixels sit in the high half of the byte, odd ones in the low half. An odd width
            // still uses its last byte whole, so width 5 takes three.
            const u32 index = (x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4);
            storeWord(row + x, paletteEntry(palette, index));
        }
        in += (width + 1) / 2 + linePad;
    }
}

void CColorConverter::convert8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette, s32 linePad,
                                         bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        u16* row = outputRow(out, width, height, y, flip);
        for (s32 x = 0; x < width; ++x)
            storeWord(row + x, paletteEntry(palette, in[x]));
        in += width + linePad;
    }
}

void CColorConverter::convert16BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad, bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        // Pixels are copied bit for bit, alpha bit included. The padding is given in bytes but
        // skipped in whole 16-bit words, so a linePad of 3 skips 2.
        std::memcpy(outputRow(out, width, height, y, flip), in, size_t(width) * 2);
        in += size_t(width) * 2 + size_t(linePad / 2) * 2;
    }
}

void CColorConverter::convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linePad, bool flip,
                                          bool bgr)
{
    const size_t rowBytes = size_t(width) * 3;
    for (s32 y = 0; y < height; ++y) {
        // The row start is computed in bytes here, at three per pixel, since the output is not an
        // array of whole pixels.
        u8* row = out + size_t(flip ? height - 1 - y : y) * rowBytes;
        std::memcpy(row, in, rowBytes);
        // The first and third bytes are swapped in the output after the copy, which leaves the
        // input untouched.
        if (bgr) {
            for (size_t x = 0; x < rowBytes; x += 3) {
                const u8 first = row[x];
                row[x] = row[x + 2];
                row[x + 2] = first;
            }
        }
        in += rowBytes + size_t(linePad);
    }
}

void CColorConverter::convert32BitTo32Bit(const u8* in, u32* out, s32 width, s32 height, s32 linePadWords, bool flip)
{
    // Padding is counted in 32-bit words here, unlike the byte counts of the other decoder
    // functions: a value of 1 skips four bytes.
    for (s32 y = 0; y < height; ++y) {
        std::memcpy(outputRow(out, width, height, y, flip), in, size_t(width) * 4);
        in += (size_t(width) + size_t(linePadWords)) * 4;
    }
}

} // namespace video
} // namespace engine
