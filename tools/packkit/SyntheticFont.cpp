/*
 * Builds a test font as two halves that must agree: sprite modules that name rectangles, and an
 * atlas that paints white blocks in those same rectangles. Both take positions from CellX and
 * CellY and widths from GlyphWidth, so a change to the cell layout reaches both. The alternative
 * minus follows the glyphs as one extra module.
 */
#include "packkit/SyntheticFont.h"

#include "packkit/BspriteWriter.h"

#include <cstddef>

namespace packkit {

namespace {

constexpr int kAltMinusWidth = 4;
constexpr int kAltMinusHeight = 2;

BspriteWriter::Module ModuleAt(int module, int width, int height)
{
    BspriteWriter::Module m;
    // Cells are 8 x 11 pixels and blocks at most 7 x 10, so neighbours never touch. Module 33
    // lands at (8, 11), the minus, module 219, at (216, 66).
    m.x = static_cast<int16_t>(SyntheticFont::CellX(module));
    m.y = static_cast<int16_t>(SyntheticFont::CellY(module));
    m.width = static_cast<uint16_t>(width);
    m.height = static_cast<uint16_t>(height);
    return m;
}

} // namespace

std::vector<uint8_t> SyntheticFont::Sprite()
{
    BspriteWriter sprite;
    sprite.frames.resize(kMinusFrame + 1);
    for (int i = 0; i < kGlyphs; ++i) {
        sprite.modules.push_back(ModuleAt(i, GlyphWidth(i), kHeight));
        BspriteWriter::Part part;
        part.module = static_cast<uint16_t>(i);
        sprite.frames[0].parts.push_back(part);
    }
    sprite.modules.push_back(ModuleAt(kAltMinus, kAltMinusWidth, kAltMinusHeight));
    BspriteWriter::Part minus;
    minus.module = kAltMinus;
    sprite.frames[kMinusFrame].parts.push_back(minus);
    return sprite.bytes();
}

GtxTexture SyntheticFont::Atlas()
{
    // Index 0 is the colour key (transparent), index 1 white.
    std::vector<uint8_t> topDown(std::size_t(kAtlasWidth) * kAtlasHeight, 0);
    auto block = [&](int module, int width, int height) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                topDown[std::size_t(CellY(module) + y) * kAtlasWidth + std::size_t(CellX(module) + x)] = 1;
    };
    for (int i = 0; i < kGlyphs; ++i)
        block(i, GlyphWidth(i), kHeight);
    block(kAltMinus, kAltMinusWidth, kAltMinusHeight);

    // Rows are handed over last first, so atlas row 127 opens the pixel data.
    std::vector<uint8_t> bottomUp;
    for (int row = kAtlasHeight - 1; row >= 0; --row)
        bottomUp.insert(bottomUp.end(), topDown.begin() + row * kAtlasWidth, topDown.begin() + (row + 1) * kAtlasWidth);
    return GtxTexture::paletted(GtxTexture::PALETTE4, kAtlasWidth, kAtlasHeight, { 0xF81F, 0xFFFF }, bottomUp);
}

} // namespace packkit
