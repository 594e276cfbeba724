#pragma once
// Pixel formats of engine images and textures, with their sizes and masks.

#include "EngineTypes.h"

namespace engine {
namespace video {

enum ECOLOR_FORMAT : s32
{
    ECF_A1R5G5B5 = 0, // 16-bit word, alpha in the top bit
    ECF_R5G6B5 = 1, // 16-bit word
    ECF_R8G8B8 = 2, // three bytes in memory: red, green, blue
    ECF_A8R8G8B8 = 3, // 32-bit word, alpha in the top byte
    ECF_R8G8B8A8 = 4, // 32-bit word, red in the top byte, alpha in the low byte
    ECF_A8 = 5 // alpha only
};

// Size and channel masks of a format; unknown formats have all zeros.
struct SColorFormatInfo
{
    u32 BitsPerPixel;
    u32 RedMask;
    u32 GreenMask;
    u32 BlueMask;
    u32 AlphaMask;

    u32 bytesPerPixel() const { return BitsPerPixel / 8; }

    static const SColorFormatInfo& of(ECOLOR_FORMAT format)
    {
        static const SColorFormatInfo table[] = {
            { 16, 0x7C00, 0x03E0, 0x001F, 0x8000 },     { 16, 0xF800, 0x07E0, 0x001F, 0 },
            { 24, 0xFF0000, 0xFF00, 0xFF, 0 },          { 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000 },
            { 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF }, { 8, 0, 0, 0, 0xFF },
        };
        static const SColorFormatInfo unknown = { 0, 0, 0, 0, 0 };
        const u32 index = u32(format);
        return index < sizeof(table) / sizeof(table[0]) ? table[index] : unknown;
    }
};

} // namespace video
} // namespace engine
