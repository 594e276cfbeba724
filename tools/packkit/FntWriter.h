#pragma once
// Writes bitmap font files (".fnt"): a header of big-endian u32 fields
// (glyph count, cell size, baseline, font size, spacing, first code), the
// absolute offsets of the glyph records, and per glyph its first and last
// used column and the cell's pixels run-length coded.

#include <cstdint>
#include <vector>

namespace packkit {

struct FntGlyph
{
    uint16_t firstColumn = 0;
    uint16_t lastColumn = 0;
    // The cell's pixels row after row as 0xAABBGGRR; empty: no glyph.
    std::vector<uint32_t> pixels;
    // When not empty, written in place of the coded pixels.
    std::vector<uint8_t> codedPixels;
};

struct FntFont
{
    uint32_t cellWidth = 8;
    uint32_t cellHeight = 8;
    uint32_t baseline = 6;
    uint32_t fontSize = 8;
    uint32_t spacing = 1;
    uint32_t firstCode = 32;
    std::vector<FntGlyph> glyphs;
};

// Runs of equal pixels become one repeated pixel, the rest literal runs of
// at most 128 pixels.
std::vector<uint8_t> encodeFntPixels(const std::vector<uint32_t>& pixels);
std::vector<uint8_t> writeFnt(const FntFont& font);

// A font of printable ASCII (codes 32 to 126) in cells of the given size:
// each glyph a filled box of its own colour whose width grows with its code.
FntFont sampleFntFont(uint32_t cellWidth, uint32_t cellHeight);

} // namespace packkit
