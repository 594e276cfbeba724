// Overlay fonts over several lines and limited widths: wrapping, pages with
// their dots and clip skipping, shortening with dots, link positions and
// scrolling, in the synthetic font on the recording graphics. With char
// spacing 1, 'a' and the space each advance 4 pixels, the full stop 8.

#include "OverlayTextFixture.h"

#include <string>

namespace overlaytext {
namespace {

std::vector<int> LineEnds(const orvix::COrvixFont& font)
{
    std::vector<int> ends;
    for (int line = 0; line < font.m_lineCount; ++line)
        ends.push_back(font.GetLineEnd(line));
    return ends;
}

TEST_F(SyntheticFontTest, WrapsAtSpacesBeforeOverflowingCharactersAndAtNewlines)
{
    ASSERT_EQ(W('a') + 1, 4);
    ASSERT_EQ(W(' ') + 1, 4);
    const struct
    {
        const char* text;
        int width;
        std::vector<int> ends;
    } cases[] = {
        { "", 100, { 0 } },
        { "aaaa", 16, { 4 } }, // exactly the width fits
        { "aaaaaaaaaa", 17, { 3, 7, 10 } }, // a word wider than the page breaks before the overflow
        { "aaa aaaa", 17, { 3, 8 } }, // at the space; the next line starts 3 wide
        { "aaa aaaa", 16, { 3, 6, 8 } }, // the space reaches the width: the next line starts a space wide
        { "aa\naa", 100, { 2, 5 } },
        { "aa\n\naa\n", 100, { 2, 3, 6, 7 } },
        { "aa\taa", 16, { 5 } }, // codes below 32 take no room
        { "a a a a a", 13, { 3, 5, 9 } },
        { "a aaaaaaaa", 12, { 1, 4, 7, 10 } }, // a broken line keeps no space
        { "a b\naaaaaa", 20, { 3, 8, 10 } }, // nor does a new one
        { "aa", 2, { 0, 2 } }, // a glyph wider than the page stays alone on its line
        { "aaa", -5, { 0, 1, 3 } },
        { "a\xC3\xA9\xC3\xA9", 5, { 0, 2, 5 } }, // breaks fall between characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font.InitPage(c.text, c.width), int(c.ends.size())) << c.text << " / " << c.width;
        EXPECT_EQ(LineEnds(font), c.ends) << c.text << " / " << c.width;
    }
    EXPECT_EQ(font.GetLineEnd(-1), -1);
    EXPECT_EQ(font.GetLineEnd(font.m_lineCount), -1);
}

TEST_F(SyntheticFontTest, APageDrawsEachLineToItsEndButNotTheSpaceOrNewlineThere)
{
    font.InitPage("aaaaaaaaaa", 17);
    font.DrawPage(&g, "aaaaaaaaaa", 0, 0, 0, 0);
    EXPECT_EQ(Drawn(g), "aaaaaaaaaa");
    std::vector<int> rows;
    for (const Glyph& glyph : Glyphs(g))
        rows.push_back(glyph.y);
    EXPECT_EQ(rows, std::vector<int>({ 0, 0, 0, 0, 14, 14, 14, 14, 28, 28 }));

    // Right-aligned, a line ending at a space ends before it.
    g.clear();
    font.InitPage("aaa aaaa", 16);
    font.DrawPage(&g, "aaa aaaa", 100, 0, 8, 0);
    const std::vector<Glyph> glyphs = Glyphs(g);
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_EQ(glyphs[0].x, 100 - 12);
    EXPECT_EQ(glyphs[3].x, 100 - 12);
    EXPECT_EQ(glyphs[6].x, 100 - 4);
    EXPECT_EQ(glyphs[6].y, 28);
    for (const Glyph& glyph : glyphs)
        EXPECT_TRUE(glyph.tint);
}

TEST_F(SyntheticFontTest, APageLongerThanItsLimitEndsInDots)
{
    const char* text = "a\nb\nc\nd\ne";
    ASSERT_EQ(font.InitPage(text, 100), 5);
    font.DrawPage(&g, text, 10, 20, 0, 3);
    EXPECT_EQ(Drawn(g), "ab...");
    const std::vector<Glyph> glyphs = Glyphs(g);
    EXPECT_EQ(glyphs[1].y, 34);
    EXPECT_EQ(glyphs[2].y, 48) << "the dots on the next line";

    g.clear();
    font.DrawPage(&g, text, 10, 100, 0x20, 0);
    EXPECT_EQ(Drawn(g), "abcde");
    EXPECT_EQ(Glyphs(g).back().y, 100 - 10) << "the last line's bottom on y";
    EXPECT_EQ(Glyphs(g).front().y, 100 - 10 - 4 * 14);

    g.clear();
    font.DrawPage(&g, text, 10, 100, 2, 0);
    EXPECT_EQ(Glyphs(g).front().y, 100 - 4 * 14 / 2 - 5);
}

TEST_F(SyntheticFontTest, APageSkipsLinesOutsideTheClip)
{
    const char* text = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj";
    ASSERT_EQ(font.InitPage(text, 100), 10);
    // Line i lies at 14 i; it is drawn when it comes within a line height
    // of the clip, rows 56 to 84: lines 3 and 7 just so.
    g.SetClip(0, 56, 480, 28);
    font.DrawPage(&g, text, 0, 0, 0, 0);
    EXPECT_EQ(Drawn(g), "defgh");
}

TEST_F(SyntheticFontTest, TheLineTableHoldsAThousandLinesTheLastTakingTheRest)
{
    std::string text;
    for (int i = 0; i < 1200; ++i)
        text += "a\n";
    EXPECT_EQ(font.InitPage(text.c_str(), 100), orvix::COrvixFont::kMaxLines);
    EXPECT_EQ(font.GetLineEnd(998), 2 * 998 + 1);
    EXPECT_EQ(font.GetLineEnd(999), int(text.size()));

    g.SetClip(0, 0, 480, 100000);
    font.DrawPage(&g, text.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(g.Regions().size(), 1200u);
    EXPECT_EQ(Glyphs(g).back().y, 1199 * 14) << "the last line keeps its newlines";

    // The same text wrapped at a width of one glyph: still a thousand lines.
    const std::string long_(3000, 'a');
    EXPECT_EQ(font.InitPage(long_.c_str(), 4), orvix::COrvixFont::kMaxLines);
    int out[4] = { -1, -1, -1, -1 };
    font.InitLinkPosition(long_.c_str(), 0, 0, 4, 2999, 3000, out);
    EXPECT_EQ(out[0], 2000 * 4) << "the last line runs on";
    EXPECT_EQ(out[1], 999 * 14);
    EXPECT_EQ(out[2], 2001 * 4);
}

TEST_F(SyntheticFontTest, AShorterTextThanTheTablesOwnDrawsOnlyWhatItHas)
{
    font.InitPage("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 17);
    font.DrawPage(&g, "aa", 0, 0, 0, 0);
    EXPECT_EQ(Drawn(g), "aa");
    font.DrawPage(&g, nullptr, 0, 0, 0, 0);
    font.DrawPage(nullptr, "aa", 0, 0, 0, 0);
    EXPECT_EQ(Drawn(g), "aa");
}

TEST_F(SyntheticFontTest, LinkPositionsFollowTheWrapping)
{
    int out[4];
    auto positions = [&](const char* text, int width, int start, int end) {
        std::fill(out, out + 4, -1);
        font.InitLinkPosition(text, 10, 20, width, start, end, out);
        return std::vector<int>(out, out + 4);
    };
    EXPECT_EQ(positions("aaaa", 100, 1, 3), std::vector<int>({ 14, 20, 22, 20 }));
    EXPECT_EQ(positions("aaaa", 100, 1, 4), std::vector<int>({ 14, 20, 26, 20 })) << "the end of the text";
    EXPECT_EQ(positions("aaaa", 100, 2, 2), std::vector<int>({ 18, 20, -1, -1 })) << "equal indices";
    EXPECT_EQ(positions("aaaaa", 17, 4, 4), std::vector<int>({ 10, 34, -1, -1 })) << "an overflowing character moves";
    EXPECT_EQ(positions("aa\naa", 100, 3, 4), std::vector<int>({ 10, 34, 14, 34 }));
    // Characters passed after a space keep where they were found before the
    // line broke at that space; the next ones are placed on the new line.
    EXPECT_EQ(positions("aaa aaaa", 17, 4, 5), std::vector<int>({ 26, 20, 13, 34 }));
    EXPECT_EQ(font.m_lineCount, 2) << "the line table is filled too";

    const std::vector<int> before(out, out + 4);
    const int lines = font.m_lineCount;
    font.InitLinkPosition(nullptr, 0, 0, 10, 0, 1, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), before);
    EXPECT_EQ(font.m_lineCount, lines);
}

TEST_F(SyntheticFontTest, ShorteningCutsWithDotsBetweenCharacters)
{
    const std::string e = "\xC3\xA9", egrave = "\xC3\xA8";
    const std::string eleve = e + "l" + egrave + "ve"; // widths 4, 5, 8, 5 and 8: 30
    const struct
    {
        std::string text;
        int maxWidth;
        std::string drawn; // glyph codes
    } cases[] = {
        { "aaa", 12, "aaa" }, // fits: unchanged
        { "aaaaaaaa", 30, "aaa.." },
        { "aaa aaaaa", 32, "aaa..." }, // a space before the dots becomes one
        { "aab", 12, "a." },
        { "ab", 8, "." },
        { "a", 3, "." },
        { "aaaa", -1, "." },
        { "aa\naaaaaaaaa", 30, "aa\naaa.." }, // the widest line decides
        { eleve, 29,
          "\xBE"
          "l.." }, // cut after "él", not inside "è"
        { eleve, 24, "\xBE.." },
        { eleve, 19, "\xBE." }, // never inside "é"
        { eleve, 11, "." },
    };
    for (const auto& c : cases) {
        g.clear();
        font.DrawString(&g, c.text.c_str(), 0, 0, 0, c.maxWidth);
        std::string expected;
        for (char ch : c.drawn)
            if (ch != '\n')
                expected += ch;
        EXPECT_EQ(Drawn(g), expected) << c.text << " / " << c.maxWidth;
    }
    for (int maxWidth = -1; maxWidth < 30; ++maxWidth) {
        g.clear();
        font.DrawString(&g, eleve.c_str(), 0, 0, 0, maxWidth);
        EXPECT_EQ(Drawn(g).find('\xA0'), std::string::npos) << maxWidth;
    }
}

TEST_F(SyntheticFontTest, ScrollingMovesAPixelACallAndStartsOverPastTheText)
{
    font.UpdateStringSize("a"); // 4 wide
    std::vector<int> xs;
    for (int call = 0; call < 16; ++call) {
        g.clear();
        font.DrawScrollString(&g, "a", 100, 30, 20);
        const std::vector<Glyph> glyphs = Glyphs(g);
        ASSERT_EQ(glyphs.size(), 1u);
        xs.push_back(glyphs[0].x);
        const std::vector<Graphics::Call> clips = g.Of(Graphics::CLIP);
        ASSERT_EQ(clips.size(), 2u);
        EXPECT_EQ(clips[0].x, 100);
        EXPECT_EQ(clips[0].y, 30);
        EXPECT_EQ(clips[0].w, 20);
        EXPECT_EQ(clips[0].h, 10);
        EXPECT_EQ(clips[1].w, 480) << "the clip put back";
    }
    // Offsets 1 to 15, where 15 passes 20 / 2 + 4 and the next call starts at 1.
    for (int call = 0; call < 15; ++call)
        EXPECT_EQ(xs[size_t(call)], 110 - (call + 1)) << call;
    EXPECT_EQ(xs[15], 109);
}

} // namespace
} // namespace overlaytext
