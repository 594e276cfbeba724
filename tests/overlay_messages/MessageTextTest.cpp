// The messages screen's pure parts: the link finder, the date text, the
// link's hit-test and underline, and the offsets and glide of its lists and
// texts.
#include "NEW_STYLE_Game/OrvixState/MessageLink.h"
#include "NEW_STYLE_Game/OrvixState/MessageScroll.h"
#include "NEW_STYLE_Game/OrvixState/MessageText.h"
#include "System/StringManager.h"
#include "support/RecordingOverlayGraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvix::MessageLink;
using orvix::MessageScroll;

TEST(MessageTextTest, TheFirstLinkRunsFromHttpToTheFirstBlank)
{
    struct Case
    {
        const char* text;
        int start, end;
    };
    const Case cases[] = {
        { "abcdHTTP://12345 more words", 4, 16 },
        { "see http://a.b\tnext http://c.d", 4, 14 },
        { "line\r\nhttp://x.y\r\n", 6, 16 },
        { "http://whole.text", 0, 17 },
        { "ends in http://", -1, -1 },
        { "http://", -1, -1 },
        { "short", -1, -1 },
        { "", -1, -1 },
        { "htp://no ftp://no", -1, -1 },
        { nullptr, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // No case expects 7, so the function has to write both numbers, -1 included, instead of
        // leaving them as they were.
        int start = 7, end = 7;
        orvix::checkHttpLink(c.text, start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

// The date in a buffer of the size, checked for writing past it;
// "(nothing)" when nothing was written.
std::string Date(const char* text, int language, int size = 32)
{
    // The buffer is longer than the sizes used here, because the byte at out[size] is read back as
    // the guard; a size of 64 or more would read past the array.
    char out[64];
    std::memset(out, 'Z', sizeof out);
    orvix::GetDateTimeStrByLang(text, out, size, language);
    EXPECT_EQ(out[size], 'Z') << "written past the size";
    return out[0] == 'Z' ? "(nothing)" : std::string(out, strnlen(out, size_t(size)));
}

TEST(MessageTextTest, TheDateFollowsTheLanguageAndStaysWithinItsBuffer)
{
    struct Case
    {
        const char* text;
        int language;
        std::string date;
    };
    // Languages 0 and 1 put the month first, 2 the day with dots, 3 to 5 the day with slashes. In
    // the overlong rows 32768 becomes -32768 and 99999 becomes 99999 - 131072 = -31073. A 0 goes
    // before a value below ten, these negative ones included, and the text stops after 31
    // characters, leaving one of the 32 bytes for the terminator.
    const Case cases[] = {
        { "2009-03-07 08:05:09", 0, "03/07/2009 08:05:09" },
        { "2009-03-07 08:05:09", 1, "03/07/2009 08:05:09" },
        { "2009-03-07 08:05:09", 2, "07.03.2009 08:05:09" },
        { "2009-03-07 08:05:09", 3, "07/03/2009 08:05:09" },
        { "2009-03-07 08:05:09", 4, "07/03/2009 08:05:09" },
        { "2009-03-07 08:05:09", 5, "07/03/2009 08:05:09" },
        { "  2010/12/31  23:59:10", 0, "12/31/2010 23:59:10" },
        { "2010-11-20", 2, "20.11.2010 00:00:00" },
        // Numbers beyond an int16 wrap; the text is cut at the buffer's end.
        { "32768-32768-32768 32768:32768:32768", 0, "0-32768/0-32768/0-32768 0-32768" },
        { "99999-99999-99999 99999:99999:99999", 2, "0-31073.0-31073.0-31073 0-31073" },
        { "2009-03-07 08:05:09", 6, "(nothing)" },
        { "2009-03-07 08:05:09", -2, "(nothing)" },
        { "", 0, "(nothing)" },
        { nullptr, 0, "(nothing)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(Date(c.text, c.language), c.date);
    }
    // Five characters and the terminator fill the 6 bytes; with size 0 not even a terminator may
    // be written.
    EXPECT_EQ(Date("2009-03-07 08:05:09", 0, 6), "03/07");
    EXPECT_EQ(Date("2009-03-07 08:05:09", 0, 0), "(nothing)");
    EXPECT_EQ(Date("2009-03-07 08:05:09", -1), Date("2009-03-07 08:05:09", orvix::GetLanguageSlot()));
}

// A link from (150, 115) on its first line to (200, y2) on a later one, in
// lines 20 pixels high with 4 of spacing.
MessageLink LinkOver(const char* body, int y2)
{
    MessageLink link;
    link.Find(body);
    // The cast sets the corners directly, which spares the test from laying out a text. The link
    // itself is not const, so it may be written to.
    int* area = const_cast<int*>(link.Area());
    area[0] = 150;
    area[1] = 115;
    area[2] = 200;
    area[3] = y2;
    return link;
}

TEST(MessageTextTest, TheLinkIsHitOnEachOfItsLines)
{
    const MessageLink one = LinkOver("go http://a.b now", 115);
    const MessageLink three = LinkOver("go http://a.b now", 155);
    EXPECT_STREQ(one.Text(), "http://a.b");
    struct Case
    {
        const MessageLink& link;
        int x, y;
        bool hit;
    };
    // The edges do not count: on one line x has to lie between 150 and 200 and y between 115 and
    // 135. With y2 at 155 the link covers three lines of 20, and those before the last are hit
    // from margin to margin, so x 110 on the first line counts although the link starts at 150.
    // The last line stops short of x 200 and y 175.
    const Case cases[] = {
        { one, 160, 120, true },    { one, 150, 120, false },  { one, 200, 120, false },  { one, 160, 135, false },
        { one, 160, 115, false },   { three, 300, 120, true }, { three, 110, 120, true }, { three, 106, 145, true },
        { three, 105, 145, false }, { three, 369, 145, true }, { three, 199, 170, true }, { three, 200, 170, false },
        { three, 199, 175, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(c.link.Contains(c.x, c.y, 20), c.hit);
    }
    EXPECT_FALSE(LinkOver("no link", 115).Contains(160, 120, 20));
}

TEST(MessageTextTest, TheUnderlineRunsUnderEveryLineOfTheLink)
{
    using Line = std::vector<int>;
    std::vector<Line> lines;
    testsupport::RecordingOverlayGraphics g;
    LinkOver("go http://a.b now", 155).PaintUnderline(g, 20, 4);
    for (const auto& call : g.Of(testsupport::RecordingOverlayGraphics::LINE))
        lines.push_back({ call.x, call.y, call.w, call.h });
    // A recorded line keeps its end point in w and h. The first y is 115 + 20 - 4 = 131, and each
    // further line adds 20. The first line runs on to the right margin at 370, the last from the
    // left margin at 105 to the link's end.
    EXPECT_EQ(lines, (std::vector<Line>{ { 150, 131, 370, 131 }, { 105, 151, 370, 151 }, { 105, 171, 200, 171 } }));
    g.clear();
    LinkOver("go http://a.b now", 115).PaintUnderline(g, 20, 4);
    ASSERT_EQ(g.calls.size(), 1u);
    EXPECT_EQ(g.calls[0].y, 131);
}

TEST(MessageTextTest, ListsScrollOnlyPastFourRowsTextsOnlyPastSevenLines)
{
    // The largest offset is 46 for each row beyond four: 9 rows give 5 * 46 = 230.
    const std::pair<int, int> lists[] = { { 4, 0 }, { 5, 46 }, { 9, 230 }, { 0, 0 } };
    for (const auto& [count, max] : lists) {
        EXPECT_EQ(MessageScroll::ListOffset(1000, count, 46, 4), max) << count;
        EXPECT_EQ(MessageScroll::ListOffset(-5, count, 46, 4), 0) << count;
    }
    // Lines 20 high, 4 apart: a text of 7 lines keeps offset 0.
    const std::pair<int, int> texts[] = { { 7, 0 }, { 8, 16 }, { 10, 56 }, { 1, 0 } };
    // For texts it is 20 for each line past seven, less the 4 of spacing: 10 lines give 60 - 4 =
    // 56, and 7 lines would give -4, held at 0.
    for (const auto& [lines, max] : texts) {
        EXPECT_EQ(MessageScroll::TextOffset(1000, lines, 7, 20, 4), max) << lines;
        EXPECT_EQ(MessageScroll::TextOffset(-1, lines, 7, 20, 4), 0) << lines;
    }
}

// Drags the finger over the list by these steps a frame, lets go, and glides
// until it rests; the offsets it rests on.
int Fling(const std::vector<int>& steps, int count)
{
    MessageScroll scroll(46);
    int y = 200;
    scroll.Press(y);
    for (int step : steps) {
        y -= step;
        scroll.Set(MessageScroll::ListOffset(scroll.Drag(y), count, 46, 4));
        scroll.Track();
    }
    EXPECT_TRUE(scroll.Release());
    // The 500 frames bound a glide that does not settle: it then fails on the velocity check below
    // instead of hanging.
    for (int frame = 0; frame < 500 && scroll.Velocity() != 0; ++frame) {
        const int before = scroll.Offset();
        scroll.Set(MessageScroll::ListOffset(before + scroll.Velocity(), count, 46, 4));
        scroll.Glided(before);
    }
    EXPECT_EQ(scroll.Velocity(), 0);
    return scroll.Offset();
}

TEST(MessageTextTest, AFlingComesToRestOnARowBoundaryOrAnEnd)
{
    struct Case
    {
        std::vector<int> steps;
        int count;
        int rest;
    };
    // Short drags are carried on to a whole row: 3 and 1 move 4 pixels and rest at 46, 10 and 17
    // move 27 and rest at 92. The -20 pulls against the top and stays at 0, and 6 rows stop at
    // their limit, (6 - 4) * 46 = 92.
    const Case cases[] = {
        { { 10, 17 }, 40, 92 }, { { 3, 1 }, 40, 46 },    { { -20 }, 40, 0 },
        { { 30, 30 }, 6, 92 },  { { 40, 38 }, 40, 276 }, { { 5, 4 }, 40, 46 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        const int rest = Fling(c.steps, c.count);
        EXPECT_EQ(rest, c.rest);
        EXPECT_EQ(rest % 46, 0);
    }
}

TEST(MessageTextTest, OnlyAStepOfMoreThanTwoPixelsMakesADrag)
{
    for (const auto& [step, moved] : { std::pair{ 2, false }, { -2, false }, { 3, true }, { -3, true } }) {
        MessageScroll scroll(46);
        scroll.Press(100);
        scroll.Drag(100 + step);
        EXPECT_EQ(scroll.Release(), moved) << step;
        EXPECT_FALSE(scroll.Dragging());
    }
}

} // namespace
