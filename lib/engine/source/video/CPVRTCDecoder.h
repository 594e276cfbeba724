#pragma once
// Decodes PVRTC (version 1) texture data, 4 or 2 bits per pixel, to RGBA8 for
// GL implementations without the PVRTC extension.
//
// The format in brief: the texture is cut into blocks of 4 x 4 pixels (4 bpp)
// or 8 x 4 pixels (2 bpp), at least 2 x 2 blocks, stored in Morton order
// (block y in the lower bit of each pair). A block is two little-endian
// words: the modulation word, then the colour word holding two low-resolution
// colours A and B and a mode bit (bit 0). Each colour has an opaque bit (RGB
// 5:5:5, A's blue 4 bits) or is translucent (ARGB 3:4:4:4, A's blue 3 bits).
// Both colours are bilinearly upscaled between block anchors (pixel
// (blockW / 2, blockH / 2) of each block, wrapping at the texture's edges) and
// every pixel blends them by its modulation weight in eighths.

#include "EngineTypes.h"

namespace engine {
namespace video {

class CPVRTCDecoder
{
public:
    // Data of a width x height level: at least 2 x 2 blocks of 8 bytes, the
    // blocks along each side being the side / block size (or 2 when fewer).
    CPVRTCDecoder(const u8* data, u32 width, u32 height, bool twoBitsPerPixel);

    // Writes width x height RGBA8 pixels, rows top to bottom, into out.
    // False (nothing written) when a side is 0 or not a power of two (the
    // block order is only defined for those) or the texture is larger than
    // 16384 x 16384.
    bool decode(u8* out) const;

private:
    struct SColor5
    {
        s32 R, G, B, A; // 5-bit colour, 4-bit alpha
    };

    // The per-pixel modulation of the whole block grid: the 2-bit code of
    // each pixel and the mode of each block (for 2 bpp interpolation).
    struct SModulation;

    u32 blockIndex(u32 blockX, u32 blockY) const;
    u32 colorWord(u32 blockX, u32 blockY) const;
    u32 modulationWord(u32 blockX, u32 blockY) const;
    static SColor5 colorA(u32 word);
    static SColor5 colorB(u32 word);

    void unpackModulation(SModulation& modulation) const;
    void unpackBlock4(SModulation& modulation, u32 blockX, u32 blockY) const;
    void unpackBlock2(SModulation& modulation, u32 blockX, u32 blockY) const;
    // The weight (0 to 8) of colour B at a pixel; punchThrough is set where
    // the pixel is fully transparent.
    s32 weightAt(const SModulation& modulation, u32 x, u32 y, bool& punchThrough) const;
    void decodePixel(const SModulation& modulation, u32 x, u32 y, u8* out) const;

    const u8* Data;
    u32 Width;
    u32 Height;
    bool TwoBitsPerPixel;
    u32 BlockWidth;
    u32 BlocksX;
    u32 BlocksY;
};

} // namespace video
} // namespace engine
