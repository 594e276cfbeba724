#pragma once
// Pixel conversions between the engine's colour formats: single pixels for
// image access and blitting, runs of pixels for scaling, and whole rows with
// padding and vertical flip for the image decoders.

#include "EngineTypes.h"
#include "video/EColorFormat.h"
#include "video/SColor.h"

namespace engine {
namespace video {

class CColorConverter
{
public:
    // Converts a run of pixels; src and dst never overlap.
    using RunConverter = void (*)(const void* src, s32 count, void* dst);

    // The run converter for a pair of formats, or null when the pair has none.
    static RunConverter getRunConverter(ECOLOR_FORMAT srcFormat, ECOLOR_FORMAT dstFormat);

    // Converts count pixels; pairs without a converter leave dst untouched.
    static void convert_viaFormat(const void* src, ECOLOR_FORMAT srcFormat, s32 count, void* dst,
                                  ECOLOR_FORMAT dstFormat);

    static void convert_A1R5G5B5toA8R8G8B8(const void* src, s32 count, void* dst);
    static void convert_R5G6B5toR8G8B8(const void* src, s32 count, void* dst);
    static void convert_R8G8B8toR8G8B8(const void* src, s32 count, void* dst);
    static void convert_A8R8G8B8toA8R8G8B8(const void* src, s32 count, void* dst);

    // Decoder rows. Outputs are packed (no padding); flip writes the rows
    // bottom-up. Palettes hold A8R8G8B8 words.
    static void convert1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad, bool flip);
    static void convert4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette, s32 linePad,
                                   bool flip);
    static void convert8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette, s32 linePad,
                                   bool flip);
    static void convert16BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad, bool flip);
    static void convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linePad, bool flip, bool bgr);
    static void convert32BitTo32Bit(const u8* in, u32* out, s32 width, s32 height, s32 linePadWords, bool flip);

    // Single pixels beside the ones of SColor.h. Narrowing keeps a
    // channel's top bits.
    static constexpr u16 RGBtoA1R5G5B5(u32 r, u32 g, u32 b)
    {
        return u16(0x8000 | ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
    }
    static constexpr u16 RGBtoR5G6B5(u32 r, u32 g, u32 b)
    {
        return u16(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    }
    static constexpr u16 R5G6B5toA1R5G5B5(u16 c) { return u16(0x8000 | ((c & 0xFFC0) >> 1) | (c & 0x1F)); }
    static constexpr u16 A1R5G5B5toR5G6B5(u16 c) { return u16(((c & 0x7FE0) << 1) | (c & 0x1F)); }
    static constexpr u32 rotateLeft8(u32 c) { return (c << 8) | (c >> 24); }
    static constexpr u32 rotateRight8(u32 c) { return (c >> 8) | (c << 24); }
};

} // namespace video
} // namespace engine
