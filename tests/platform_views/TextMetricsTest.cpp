#include "platform/text/FixedTextMetrics.h"
#include "platform/text/FreeTypeTextMetrics.h"
#include "platform/views/Label.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"
#include "support/DejaVuFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::FixedTextMetrics;
using platform::Font;
using platform::LineBreak;
using platform::TextLayout;
using platform::TextSize;

namespace {

// Every character is 5 points wide at 10 points, lines are 12 points high.
const FixedTextMetrics kFixed;

std::vector<std::string> lineTexts(const TextLayout& layout, const std::string& text)
{
    std::vector<std::string> lines;
    for (const TextLayout::Line& line : layout.lines())
        lines.push_back(text.substr(line.begin, line.end - line.begin) + (line.ellipsis ? "~" : ""));
    return lines;
}

} // namespace

TEST(TextMetrics, FixedWidthsWrapBetweenWordsAndCutAtTheTail)
{
    struct Case
    {
        const char* text;
        float width, height;
        LineBreak mode;
        std::vector<std::string> lines; // "~" marks the ellipsis
        TextSize size;
    };
    const Case cases[] = {
        { "Hello world", 100, 100, LineBreak::WordWrap, { "Hello world" }, { 55, 12 } },
        { "Hello world again", 40, 100, LineBreak::WordWrap, { "Hello", "world", "again" }, { 25, 36 } },
        { "Hello world again", 40, 24, LineBreak::WordWrap, { "Hello", "world" }, { 25, 24 } },
        // The cut is by characters, as the platform cuts.
        { "Hello world again", 40, 24, LineBreak::TailTruncation, { "Hello", "world a~" }, { 40, 24 } },
        { "Hello world", 40, 12, LineBreak::TailTruncation, { "Hello w~" }, { 40, 12 } },
        { "Hello world", 33, 12, LineBreak::TailTruncation, { "Hello~" }, { 30, 12 } }, // no space before the "…"
        { "abcdefghij", 20, 100, LineBreak::WordWrap, { "abcd", "efgh", "ij" }, { 20, 36 } },
        { "abcd", 20, 100, LineBreak::WordWrap, { "abcd" }, { 20, 12 } }, // an exact fit stays whole
        { "ab\ncd", 100, 100, LineBreak::WordWrap, { "ab", "cd" }, { 10, 24 } },
        { "ab   cd", 15, 100, LineBreak::WordWrap, { "ab", "cd" }, { 10, 24 } },
        { "a line", 100, 5, LineBreak::WordWrap, { "a line" }, { 30, 12 } }, // a box lower than a line holds one
        { "", 100, 100, LineBreak::WordWrap, {}, { 0, 0 } },
    };
    TextLayout layout; // one for all, as the renderer keeps one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::TextStyle style;
        style.font = Font::system(10);
        style.lines = 0;
        style.lineBreak = c.mode;
        layout.build(kFixed, c.text, style, c.width, c.height);
        EXPECT_EQ(lineTexts(layout, c.text), c.lines);
        const TextSize size = kFixed.measure(c.text, style.font, c.width, c.height, c.mode);
        EXPECT_FLOAT_EQ(size.width, c.size.width);
        EXPECT_FLOAT_EQ(size.height, c.size.height);
    }
}

// The review form shortens a game's name two characters at a time until it
// measures at most 220 points in bold 18 within 290 x 50.
TEST(TextMetrics, TheReviewFormShortensANameUntilItFits)
{
    const auto shortened = [](std::string name) {
        const Font bold18 = Font::bold(18);
        if (kFixed.measure(name, bold18, 290, 100, LineBreak::WordWrap).width <= 220)
            return name;
        while (kFixed.measure(name, bold18, 290, 50, LineBreak::WordWrap).width > 220)
            name.resize(name.size() - 2);
        return name + "...";
    };
    EXPECT_EQ(shortened("Kart Racer"), "Kart Racer");
    // Wrapped, its first line stays 25 characters (225 points) until the name
    // fits on one line; 24 characters measure 216.
    EXPECT_EQ(shortened("The Amazing Skateboarding Adventure Game"), "The Amazing Skateboardin...");
}

TEST(TextMetrics, AOneLineLabelShrinksItsFontToItsWidthDownToItsMinimum)
{
    platform::TextStyle style;
    style.font = Font::bold(20);
    style.shrinkToFit = true;
    TextLayout layout;
    layout.build(kFixed, "Hello world", style, 50, 40); // 110 points at 20
    EXPECT_FLOAT_EQ(layout.font().size, 9);
    EXPECT_EQ(layout.font().style, platform::FontStyle::Bold);
    EXPECT_EQ(lineTexts(layout, "Hello world"), (std::vector<std::string>{ "Hello world" }));

    style.minimumFontSize = 12; // no smaller: the tail is cut instead
    layout.build(kFixed, "Hello world", style, 50, 40);
    EXPECT_FLOAT_EQ(layout.font().size, 12);
    EXPECT_EQ(lineTexts(layout, "Hello world"), (std::vector<std::string>{ "Hello w~" }));

    layout.build(kFixed, "Hi", style, 50, 40); // fits: untouched
    EXPECT_FLOAT_EQ(layout.font().size, 20);
    style.lines = 2; // only one-line texts shrink
    layout.build(kFixed, "Hello world", style, 50, 40);
    EXPECT_FLOAT_EQ(layout.font().size, 20);

    platform::Label label;
    label.setNumberOfLines(-3);
    EXPECT_EQ(label.numberOfLines(), 0);
}

TEST(TextMetrics, Utf8IsReadOneCodePointAtATimeAndBadBytesOneByOne)
{
    struct Case
    {
        std::string bytes;
        std::vector<char32_t> codes;
    };
    const char32_t bad = 0xFFFD;
    const Case cases[] = {
        { "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", { 'a', 0xE9, 0x20AC, 0x1F600 } },
        { "\xC3", { bad } }, // cut short
        { "\xE2\x82", { bad, bad } }, // cut short, then a lone continuation
        { "\xC0\x80", { bad, bad } }, // an overlong zero
        { "\xED\xA0\x80", { bad, bad, bad } }, // a surrogate
        { "\xF4\x90\x80\x80", { bad, bad, bad, bad } }, // beyond U+10FFFF
        { "\xF8z\xC3(", { bad, 'z', bad, '(' } }, // no lead, and a lead without its continuation
        // The edges of what each length may carry.
        { "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", { 0x80, 0xFFFF, 0x10FFFF } },
        { "\xED\x9F\xBF\xEE\x80\x80", { 0xD7FF, 0xE000 } },
        { "\xED\xBF\xBF", { bad, bad, bad } },
    };
    for (const Case& c : cases) {
        std::vector<char32_t> codes;
        for (size_t pos = 0; pos < c.bytes.size();)
            codes.push_back(platform::nextCodePoint(c.bytes, pos));
        EXPECT_EQ(codes, c.codes) << c.bytes;
    }
}

class DejaVuMetrics : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_fonts = new platform::FreeTypeTextMetrics;
        s_loaded = s_fonts->load(testsupport::DEJAVU_FOLDER);
    }
    static void TearDownTestSuite()
    {
        delete s_fonts;
        s_fonts = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_loaded) << "DejaVu fonts in " << testsupport::DEJAVU_FOLDER; }

    static float width(const std::string& text, Font font)
    {
        return s_fonts->measure(text, font, 1000, 1000, LineBreak::WordWrap).width;
    }

    static platform::FreeTypeTextMetrics* s_fonts;
    static bool s_loaded;
};

platform::FreeTypeTextMetrics* DejaVuMetrics::s_fonts = nullptr;
bool DejaVuMetrics::s_loaded = false;

TEST_F(DejaVuMetrics, WidthsGrowWithTheTextAndTheSizeAndBoldIsWider)
{
    const Font regular = Font::system(14);
    EXPECT_GT(width("i", regular), 0.0f);
    EXPECT_LT(width("i", regular), width("ii", regular));
    EXPECT_LT(width("ii", regular), width("iii", regular));
    EXPECT_LT(width("i", regular), width("W", regular));
    EXPECT_LT(width("Buy now", regular), width("Buy now", Font::system(22)));
    EXPECT_LT(width("Buy now", regular), width("Buy now", Font::bold(14)));
    EXPECT_GT(width("Buy now", Font::italic(14)), 0.0f);
    // Advances add up (a lone space measures nothing: trailing spaces do not count).
    EXPECT_FLOAT_EQ(width("Buy now", regular),
                    width("Buy", regular) + s_fonts->advance(' ', regular) + width("now", regular));
    EXPECT_FLOAT_EQ(width(" ", regular), 0.0f);
    EXPECT_GT(width("\xC3\xA9t\xC3\xA9", regular), width("t", regular));

    // The information page's rule: a title 24 points high or more takes two lines.
    const Font title = Font::bold(14);
    EXPECT_LT(s_fonts->measure("Kart", title, 195, 50, LineBreak::WordWrap).height, 24.0f);
    EXPECT_GE(s_fonts->measure("The Amazing Skateboarding Adventure", title, 195, 50, LineBreak::WordWrap).height,
              24.0f);
}

TEST_F(DejaVuMetrics, GlyphsComeWithTheirCoverageAndAMissingFolderIsLogged)
{
    platform::GlyphBitmap glyph;
    ASSERT_TRUE(s_fonts->rasterize('H', Font::system(20), glyph));
    EXPECT_GT(glyph.width, 0);
    EXPECT_GT(glyph.top, 10); // a capital stands well above the baseline
    EXPECT_EQ(glyph.coverage.size(), size_t(glyph.width * glyph.height));
    EXPECT_NE(*std::max_element(glyph.coverage.begin(), glyph.coverage.end()), 0);
    ASSERT_TRUE(s_fonts->rasterize(' ', Font::system(20), glyph));
    EXPECT_EQ(glyph.width * glyph.height, 0);

    platform::FreeTypeTextMetrics missing;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing.load("/nonexistent/"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(missing.rasterize('H', Font::system(20), glyph));
}
