#pragma once
// A bitmap font for tests, in the overlay's sprite and texture formats, whose
// widths a test can work out by hand: glyph i (part i of frame 0, module i)
// is a white block of (3 + i mod 5) x 10 pixels. Frames 1 to 12 are empty;
// frame 13 holds the alternative minus, module kAltMinus (4 x 2). The atlas
// is a 256 x 128 paletted ".gtx", transparent around the blocks.

#include "packkit/GtxWriter.h"

#include <cstdint>
#include <vector>

namespace packkit {

struct SyntheticFont
{
    static constexpr int kGlyphs = 219; // glyph codes up to 0xDA
    static constexpr int kHeight = 10;
    static constexpr int kMinusFrame = 13;
    static constexpr int kAltMinus = kGlyphs; // the module of frame 13
    static constexpr int kAtlasWidth = 256;
    static constexpr int kAtlasHeight = 128;

    static int GlyphWidth(int index) { return 3 + index % 5; }
    // The module's top-left corner in the atlas, rows counted from the top.
    static int CellX(int module) { return module % 32 * 8; }
    static int CellY(int module) { return module / 32 * 11; }

    static std::vector<uint8_t> Sprite();
    static GtxTexture Atlas();
};

} // namespace packkit
