/*
 * Encodes fonts as big-endian ".fnt" bytes and makes a sample font to feed the writer. writeFnt
 * builds every glyph record first, since the offset table ahead of them depends on their sizes.
 */
#include "packkit/FntWriter.h"

#include <cstddef>

namespace packkit {

namespace {

void u32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void u16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

// In file order alpha, blue, green, red: the big-endian 0xAABBGGRR.
void pixel(std::vector<uint8_t>& out, uint32_t value)
{
    u32(out, value);
}

} // namespace

std::vector<uint8_t> encodeFntPixels(const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> out;
    std::size_t i = 0;
    while (i < pixels.size()) {
        // A run's control byte has the top bit set and holds the length less one, so 128 pixels
        // give 0xFF. Pixels A A B C C become 0x81 A, 0x00 B, 0x81 C.
        std::size_t same = 1;
        while (i + same < pixels.size() && same < 128 && pixels[i + same] == pixels[i])
            ++same;
        if (same >= 2) {
            out.push_back(uint8_t(0x80 | (same - 1)));
            pixel(out, pixels[i]);
            i += same;
            continue;
        }
        std::size_t literal = 1;
        // Stops before a pixel that equals its successor, leaving that pair to start a repeated
        // run on the next pass.
        while (i + literal < pixels.size() && literal < 128 &&
               !(i + literal + 1 < pixels.size() && pixels[i + literal] == pixels[i + literal + 1]))
            ++literal;
        out.push_back(uint8_t(literal - 1));
        for (std::size_t k = 0; k < literal; ++k)
            pixel(out, pixels[i + k]);
        i += literal;
    }
    return out;
}

std::vector<uint8_t> writeFnt(const FntFont& font)
{
    std::vector<uint8_t> out(12, 0);
    u32(out, uint32_t(font.glyphs.size()));
    for (uint32_t field :
         { font.cellWidth, font.cellHeight, font.baseline, font.fontSize, font.spacing, font.firstCode })
        u32(out, field);
    std::vector<std::vector<uint8_t>> records;
    for (const FntGlyph& g : font.glyphs) {
        std::vector<uint8_t> record;
        // A glyph without pixels keeps an empty record, so its offset equals the next one and the
        // table still has an entry for each code.
        if (!g.pixels.empty() || !g.codedPixels.empty()) {
            u16(record, g.firstColumn);
            u16(record, g.lastColumn);
            const std::vector<uint8_t> coded = g.codedPixels.empty() ? encodeFntPixels(g.pixels) : g.codedPixels;
            record.insert(record.end(), coded.begin(), coded.end());
        }
        records.push_back(record);
    }
    // The table has one entry more than there are glyphs; the last marks the end of the data. With
    // 2 glyphs, the 40 header bytes and 3 entries put the first record at 52.
    uint32_t offset = uint32_t(out.size() + 4 * (records.size() + 1));
    for (const auto& record : records) {
        u32(out, offset);
        offset += uint32_t(record.size());
    }
    u32(out, offset);
    for (const auto& record : records)
        out.insert(out.end(), record.begin(), record.end());
    return out;
}

FntFont sampleFntFont(uint32_t cellWidth, uint32_t cellHeight)
{
    FntFont font;
    font.cellWidth = cellWidth;
    font.cellHeight = cellHeight;
    font.baseline = cellHeight * 3 / 4;
    font.fontSize = cellHeight;
    for (uint32_t code = 32; code < 127; ++code) {
        FntGlyph g;
        if (code == 32) {
            g.pixels.assign(cellWidth * cellHeight, 0);
            g.lastColumn = uint16_t(cellWidth / 3);
            font.glyphs.push_back(g);
            continue;
        }
        // Needs cellWidth above 2, as the modulus is zero at 2. The result stays between 2 and
        // cellWidth - 1, inside the cell: width 8 and code 65 give 2 + 5 = 7.
        const uint32_t used = 2 + code % (cellWidth - 2);
        g.firstColumn = 1;
        g.lastColumn = uint16_t(used);
        const uint32_t color = 0xFF000000u | (code * 0x9E3779u & 0xFFFFFFu);
        for (uint32_t y = 0; y < cellHeight; ++y) {
            for (uint32_t x = 0; x < cellWidth; ++x)
                g.pixels.push_back(x >= 1 && x <= used && y >= 1 && y < font.baseline ? color : 0);
        }
        font.glyphs.push_back(g);
    }
    return font;
}

} // namespace packkit
