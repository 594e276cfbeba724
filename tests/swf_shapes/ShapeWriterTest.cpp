// The shape tag writer against bytes worked out by hand from the format.

#include "packkit/SwfShapeTags.h"

#include <gtest/gtest.h>

namespace {

using namespace packkit::swftags;
typedef std::vector<uint8_t> Bytes;

TEST(ShapeWriterTest, DefineShapeMatchesTheFormat)
{
    Shape shape;
    shape.bounds = { 0, 100, 0, 100 };
    shape.fills = { solidFill(Color{ 255, 0, 0, 255 }) };
    LineStyle line;
    line.color = Color{ 0, 0, 0, 255 };
    shape.lines = { line };
    ShapeRecords records(2, 1, 1);
    records.moveTo(10, 10, 1, -1, 1).lineTo(80, 0).curveTo(0, 40, -40, 0).end();
    packkit::SwfWriter w;
    defineShape(w, 2, 1, shape, records);

    const Bytes expected = { 0x9D, 0x00, // DefineShape, 29 bytes
                             0x01, 0x00, // id 1
                             // RECT: 8-bit fields 0, 100, 0, 100: 01000 00000000 01100100 00000000 01100100 000
                             0x40, 0x03, 0x20, 0x03, 0x20, 0x01, 0x00, 0xFF, 0x00,
                             0x00, // one solid fill, red, no alpha in DefineShape
                             0x01, 0x14, 0x00, 0x00, 0x00, 0x00, // one line: 20 twips, black
                             // 0001 0001: one bit per fill and line index.
                             // Style change 0 0 1 0 1 1 (line, fill0, move), move bits 00101, x 01010,
                             // y 01010, fill0 1, line 1.
                             // Straight edge 1 1, 0110 (8-bit fields), horizontal 0 0, dx 01010000.
                             // Curved edge 1 0, 0101 (7-bit fields), 0000000 0101000 1011000 0000000.
                             // End 0 00000, padding 0.
                             0x11, 0x2C, 0xAA, 0x57, 0xB0, 0xA1, 0x28, 0x05, 0x16, 0x00, 0x00 };
    EXPECT_EQ(expected, w.bytes());
}

TEST(ShapeWriterTest, CountsBeyond254TakeTheLongFormWhereAllowed)
{
    const std::vector<FillStyle> fills(300, solidFill(Color{}));
    const struct
    {
        int tag_code;
        Bytes head;
    } cases[] = { { 2, { 0xFF, 0x00 } }, { 22, { 0xFF, 0x2C, 0x01 } }, { 83, { 0xFF, 0x2C, 0x01 } } };
    for (const auto& c : cases) {
        packkit::SwfWriter w;
        fillStyleArray(w, c.tag_code, fills);
        EXPECT_EQ(c.head, Bytes(w.bytes().begin(), w.bytes().begin() + c.head.size())) << c.tag_code;
    }
    packkit::SwfWriter lines;
    lineStyleArray(lines, 2, std::vector<LineStyle>(255));
    EXPECT_EQ(Bytes({ 0xFF, 0xFF, 0x00 }), Bytes(lines.bytes().begin(), lines.bytes().begin() + 3));
}

} // namespace
