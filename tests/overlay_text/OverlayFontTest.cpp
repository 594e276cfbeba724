// Overlay fonts on one line: the character map, measuring, anchors, tint,
// the alternative minus and numbers grouped by the language slot, all in
// the synthetic font on the recording graphics.

#include "OverlayTextFixture.h"

#include <algorithm>
#include <climits>

namespace overlaytext {
namespace {

using orvix::COrvixFont;

TEST(OverlayFontCharTest, MapsUtf8SequencesToGlyphCodes)
{
    const struct
    {
        const char* bytes;
        int code;
        int lastByte; // where the index is left
    } cases[] = {
        { "A", 'A', 0 },
        { "\xC3\xA9", 0xBE, 1 }, // é
        { "\xC3\x80", 0xA1, 1 }, // À
        { "\xC3\xBF", '"', 1 }, // ÿ falls back on an ASCII glyph
        { "\xC2\xA0", 160, 1 }, // no glyph for a no-break space
        { "\xE2\x82\xAC", 213, 2 }, // euro sign
        { "\xE2\x84\xA2", 216, 2 }, // trade mark sign
        { "\xE2\x80\xA2", 217, 2 }, // bullet
        { "\xE2\x86\x90", 160, 2 }, // an arrow the font lacks
        { "\x80", 160, 0 }, // a lone continuation byte
        { "\xC3", 160, 0 }, // a lead byte at the end of the text
        { "\xE2\x82", 160, 1 }, // a sequence cut short reads as two bytes
        { "\xC1\x81", 'A', 1 }, // an overlong form keeps its low bits
        { "\xC0\x81", 1, 1 },
        { "\xC4\x80", 160, 1 }, // U+0100, past the Latin-1 table
    };
    for (const auto& c : cases) {
        int index = 0;
        EXPECT_EQ(COrvixFont::GetChar(c.bytes, index), c.code) << c.bytes;
        EXPECT_EQ(index, c.lastByte) << c.bytes;
    }
    int index = 1;
    EXPECT_EQ(COrvixFont::GetChar("a\xC3\xA9z", index), 0xBE) << "from the middle of a text";
    EXPECT_EQ(index, 2);
}

TEST_F(SyntheticFontTest, MeasuresTheWidestLineAndEveryLinesHeight)
{
    const struct
    {
        const char* text;
        int charSpacing, width, height;
    } cases[] = {
        { "", 1, 0, 10 },
        { "AB", 1, 1 + W('A') + 1 + W('B'), 10 },
        { "A B", 0, W('A') + W(' ') + W('B'), 10 },
        { "A\tB", 0, W('A') + W('B'), 10 }, // codes below 32 add nothing
        { "A\nBB", 1, 2 * (1 + W('B')), 10 + 4 + 10 },
        { "BB\nA\n", 1, 2 * (1 + W('B')), 10 + 2 * 14 },
        { "\xC3\xA9", -2, -2 + SyntheticFont::GlyphWidth(0xBE), 10 },
    };
    for (const auto& c : cases) {
        font.SetCharSpacing(c.charSpacing);
        font.UpdateStringSize(c.text);
        EXPECT_EQ(font.m_stringWidth, c.width) << c.text;
        EXPECT_EQ(font.m_stringHeight, c.height) << c.text;
    }
    EXPECT_EQ(font.GetLineHeight(), 14);
    font.SetLineSpacing(0);
    EXPECT_EQ(font.GetLineSpacing(), 0);
    EXPECT_EQ(font.GetLineHeight(), 10);
}

TEST_F(SyntheticFontTest, AnchorsPlaceTheMeasuredTextAndCharSpacingShiftsItsStart)
{
    // "AB" is 15 x 10 with char spacing 1.
    const struct
    {
        int anchor, charSpacing, x, y;
    } cases[] = {
        { 0, 1, 100, 50 },    { 20, 1, 100, 50 }, // left and top are the defaults
        { 8, 1, 85, 50 },     { 1, 1, 93, 50 },   { 9, 1, 85, 50 }, // right alignment wins over centring
        { 0x20, 1, 100, 40 }, { 2, 1, 100, 45 },  { 0x22, 1, 100, 40 },
        { 40, 1, 85, 40 },    { 3, 1, 93, 45 },   { 0, -3, 98, 50 }, // half the spacing, rounded down
        { 0, -2, 99, 50 },    { 0, 3, 101, 50 },
    };
    for (const auto& c : cases) {
        g.clear();
        font.SetCharSpacing(c.charSpacing);
        font.DrawStringEN(&g, "AB", 100, 50, c.anchor);
        const std::vector<Glyph> glyphs = Glyphs(g);
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_EQ(glyphs[0].x, c.x) << c.anchor << " " << c.charSpacing;
        EXPECT_EQ(glyphs[0].y, c.y) << c.anchor << " " << c.charSpacing;
        EXPECT_EQ(glyphs[1].x, c.x + W('A') + c.charSpacing);
    }
}

TEST_F(SyntheticFontTest, DrawsLinesGlyphByGlyphWithSpacesNewlinesAndUnknownBytes)
{
    font.DrawStringEN(&g, "A B\n\t\xC3\xA9\x80", 10, 20, 0);
    EXPECT_EQ(Drawn(g), "AB\xBE\xA0");
    const std::vector<Glyph> glyphs = Glyphs(g);
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[1].x, 10 + W('A') + 1 + W(' ') + 1) << "a space advances without a glyph";
    EXPECT_EQ(glyphs[2].x, 10);
    EXPECT_EQ(glyphs[2].y, 20 + 14);
    EXPECT_EQ(glyphs[3].x, 10 + SyntheticFont::GlyphWidth(0xBE) + 1);

    g.clear();
    font.DrawStringEN(&g, nullptr, 0, 0, 0);
    font.DrawStringEN(nullptr, "A", 0, 0, 0);
    font.DrawString(&g, nullptr, 0, 0, 0, 10);
    EXPECT_TRUE(g.calls.empty());
}

TEST_F(SyntheticFontTest, DrawStringTintsWithTheFontColourAndDrawStringEnDoesNot)
{
    font.SetFontColor(0x80FF0000);
    g.m_color = 0xFF00FF00;
    font.DrawStringEN(&g, "A", 0, 0, 0);
    font.DrawString(&g, "A", 0, 0, 0);
    font.DrawString(&g, "AAAAAAAAAAAA", 0, 0, 0, 20);
    const std::vector<Glyph> glyphs = Glyphs(g);
    ASSERT_GE(glyphs.size(), 3u);
    EXPECT_FALSE(glyphs[0].tint);
    EXPECT_EQ(glyphs[0].colour, 0xFFFFFFFF);
    for (size_t i = 1; i < glyphs.size(); ++i) {
        EXPECT_TRUE(glyphs[i].tint) << i;
        EXPECT_EQ(glyphs[i].colour, 0x80FF0000u) << i;
    }
    EXPECT_FALSE(g.m_bUseColor);
}

TEST_F(SyntheticFontTest, TheAlternativeMinusHangsThreePixelsLower)
{
    font.DrawStringEN(&g, "-5-", 0, 0, 0, true);
    EXPECT_EQ(Drawn(g), "~5~");
    const std::vector<Glyph> glyphs = Glyphs(g);
    EXPECT_EQ(glyphs[0].y, 3);
    EXPECT_EQ(glyphs[1].x, 1 + W('-')) << "it advances as the minus does";
    EXPECT_EQ(glyphs[1].y, 0);
}

TEST_F(SyntheticFontTest, NumbersGroupTheirDigitsByTheLanguageSlot)
{
    const struct
    {
        int slot, value;
        const char* drawn;
    } cases[] = {
        { 0, 1234567, "1,234,567" },
        { 1, 1234, "1,234" },
        { 2, 1234567, "1.234.567" },
        { 3, 1234567, "1 234 567" },
        { 3, 1234, "1234" },
        { 3, 12345, "12 345" },
        { 4, 1234, "1 234" },
        { 5, 1234, "1234" },
        { 5, 12345, "12 345" },
        { 0, 123, "123" },
        { 0, 0, "0" },
        { 0, -1000, "-1,000" },
        { 0, INT_MIN, "-2,147,483,648" },
    };
    for (const auto& c : cases) {
        SetLanguageSlot(c.slot);
        g.clear();
        font.DrawNumber(&g, c.value, 0, 7, 20);
        // Painted from the right; read left to right, glyph after glyph from
        // x 0 (the minus left of it), the whole text as wide as measured.
        std::vector<Glyph> glyphs = Glyphs(g);
        std::reverse(glyphs.begin(), glyphs.end());
        std::string text;
        int width = 0;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            text += char(glyphs[i].module + 32);
            EXPECT_EQ(glyphs[i].y, 7);
            EXPECT_FALSE(glyphs[i].tint);
            if (i > 0) {
                EXPECT_EQ(glyphs[i].x, glyphs[i - 1].x + 1 + W(text[i - 1])) << c.drawn << " at " << i;
            }
            width += 1 + W(text[i]);
        }
        EXPECT_EQ(text, c.drawn) << c.slot << " " << c.value;
        ASSERT_FALSE(glyphs.empty());
        EXPECT_EQ(glyphs[0].x, c.value < 0 ? -(1 + W('-')) : 0) << c.drawn;
        font.UpdateStringSize(c.value);
        EXPECT_EQ(font.m_stringWidth, width) << c.drawn;
        EXPECT_EQ(font.m_stringHeight, 10);
    }
}

TEST_F(SyntheticFontTest, ANegativeNumberRightAlignedLeavesItsMinusOutsideTheMeasure)
{
    font.DrawNumber(&g, -5, 100, 0, 8);
    const std::vector<Glyph> glyphs = Glyphs(g);
    ASSERT_EQ(Drawn(g), "5-") << "painted from the right";
    EXPECT_EQ(glyphs[0].x, 100 - (1 + W('5')));
    EXPECT_EQ(glyphs[1].x, 100 - (1 + W('5')) - (1 + W('-')));
    EXPECT_EQ(font.m_stringWidth, 1 + W('5'));

    g.clear();
    font.DrawNumber(&g, 42, 100, 50, 3);
    EXPECT_EQ(Glyphs(g).back().x, 100 - (2 + W('4') + W('2')) / 2);
    EXPECT_EQ(Glyphs(g).back().y, 45);
}

} // namespace
} // namespace overlaytext
