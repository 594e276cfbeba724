// The messages screen's views on the recording 2D layer: the list's arrows
// and scrolling, the text views' scroll bar and thumb, the glide, the
// attention text under player messages and the link tapped in a body.
#include "MessageFixture.h"

#include "Online/TavrixUser.h"
#include "System/COrvixFont.h"
#include "platform/net/UrlOpener.h"

#include <algorithm>

namespace messagetest {
namespace {

// Opens lists and bodies of chosen sizes, then compares scroll offsets, bar positions and the
// sprite frames recorded while one frame is drawn. Answers are scripted before the screen opens,
// because the inbox and the body are fetched from them on the way to the reading view. Touches are
// built from moves and a lift, with a frame run where the glide needs speed. Loops that reopen the
// screen restart the fixture after each turn.
class MessagesViewsTest : public MessageTest
{
protected:
    // Even rows get 0 and odd rows 1 in the last field, so two rows or more hold both unread and
    // read messages.
    static std::vector<Header> Rows(int count)
    {
        std::vector<Header> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({ 100 + i, 1, "Row " + std::to_string(i), "service", i % 2 });
        return rows;
    }
    // The sprite's frames of the next frame drawn.
    std::vector<int> NextFrameDraws()
    {
        // Clearing first limits the result to the single frame that follows.
        overlay.Recording().clear();
        overlay.Frame();
        return overlay.FramesDrawn();
    }
    static bool Has(const std::vector<int>& frames, int frame)
    {
        return std::find(frames.begin(), frames.end(), frame) != frames.end();
    }
    // The inbox's one player message opened on this body.
    void Read(const std::string& body)
    {
        // Type 2 is a player message, whose body travels in Base64; the body answer is keyed by
        // request id, so it can be set before the row is opened.
        overlay.service.answer(75, Inbox({ { 1, 2, "Body", "bob" } }));
        overlay.service.answer(76, "f|76|r|s|" + Base64(body));
        ASSERT_NO_FATAL_FAILURE(Open());
        OpenRow(0);
        ASSERT_TRUE(Until(Screen::Reading));
        overlay.Frame();
    }
    int LineHeight() { return overlay.overlay().GetFont(Screen::kTextFont)->GetLineHeight(); }
    // Lines(3) gives "1\n2\n3": no trailing break, so the text has exactly n lines.
    static std::string Lines(int n)
    {
        std::string text = "1";
        for (int i = 2; i <= n; ++i)
            text += "\n" + std::to_string(i);
        return text;
    }
};

TEST_F(MessagesViewsTest, FourRowsNeitherScrollNorDrawArrowsFiveScrollOneRow)
{
    struct Case
    {
        int rows;
        int asked;
        int offset;
        bool above, below;
    };
    // Four rows fit, so asking for 1000 stays at 0. A fifth adds one row of 46 pixels, which caps
    // 1000 at 46; at 20 there is hidden content both ways and both arrows show.
    const Case cases[] = {
        { 4, 1000, 0, false, false },
        { 5, 0, 0, false, true },
        { 5, 1000, 46, true, false },
        { 5, 20, 20, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows at " + std::to_string(c.asked));
        overlay.service.answer(75, Inbox(Rows(c.rows)));
        ASSERT_NO_FATAL_FAILURE(Open());
        screen->ChangeOffset(c.asked);
        EXPECT_EQ(screen->GetScrollOffset(), c.offset);
        const std::vector<int> frames = NextFrameDraws();
        EXPECT_EQ(Has(frames, 152), c.above);
        EXPECT_EQ(Has(frames, 154), c.below);
        // Unread rows (even ones) and read ones have their own marks.
        EXPECT_TRUE(Has(frames, 151));
        EXPECT_TRUE(Has(frames, 150));
        Restart();
    }
}

TEST_F(MessagesViewsTest, AFlingOverTheListComesToRestOnARow)
{
    overlay.service.answer(75, Inbox(Rows(12)));
    ASSERT_NO_FATAL_FAILURE(Open());
    // A step a frame, then the finger leaves while moving.
    for (int y : { 200, 185, 160, 130, 100 }) {
        overlay.Touch(200, y, true);
        overlay.Frame();
    }
    // The last step was 30 pixels up, so the list is still moving when the finger leaves.
    Lift(200, 100);
    overlay.Frames(120);
    EXPECT_GT(screen->GetScrollOffset(), 0);
    // Rows are 46 pixels apart, so a remainder of 0 means a row sits exactly at the top.
    EXPECT_EQ(screen->GetScrollOffset() % 46, 0);
    EXPECT_EQ(screen->GetSelected(), 0) << "a fling selects nothing";
}

TEST_F(MessagesViewsTest, BodiesOfSevenLinesStayPutEightScrollUnderABar)
{
    for (const int lines : { 7, 8 }) {
        SCOPED_TRACE(lines);
        ASSERT_NO_FATAL_FAILURE(Read(Lines(lines)));
        EXPECT_EQ(screen->GetLineCount(), lines);
        // Far beyond any end here, so the offset is clamped and the bar reaches its full range, or
        // both stay at 0 when seven lines fit.
        screen->ChangeOffset(1000);
        const bool scrolls = lines > 7;
        EXPECT_EQ(screen->GetScrollOffset() > 0, scrolls);
        EXPECT_EQ(screen->GetBarPos(), scrolls ? Screen::kBarRange : 0);
        EXPECT_EQ(Has(NextFrameDraws(), 182), scrolls);
        Restart();
    }
}

TEST_F(MessagesViewsTest, TheThumbDrawsTheTextFromTopToEnd)
{
    ASSERT_NO_FATAL_FAILURE(Read(Lines(12)));
    Move(380, 110);
    Move(380, 274);
    const int end = screen->GetScrollOffset();
    EXPECT_GT(end, 0);
    EXPECT_EQ(screen->GetBarPos(), Screen::kBarRange);
    // The text is already at its limit, so a further request must not move it; otherwise the thumb
    // would have stopped short of the end.
    screen->ChangeOffset(end + 50);
    EXPECT_EQ(screen->GetScrollOffset(), end) << "274 is the end";
    Lift(380, 274);
    EXPECT_EQ(screen->GetScrollOffset(), end) << "a release leaves the text";
    // The second grab begins low because the bar is now at its full range; 120 is already far
    // enough up to reach the top.
    Move(380, 103 + Screen::kBarRange + 5);
    Move(380, 120);
    EXPECT_EQ(screen->GetScrollOffset(), 0);
    EXPECT_EQ(screen->GetBarPos(), 0);
    Lift(380, 120);
}

TEST_F(MessagesViewsTest, TheCaretBlinksEvery15Frames)
{
    ASSERT_NO_FATAL_FAILURE(Open("bob"));
    std::snprintf(screen->GetBody(), Screen::kBodySize, "ab");
    // The regions each frame draws: one glyph more while the caret shows.
    std::vector<size_t> regions;
    // With runs of 15, 62 frames hold five or six runs wherever the blink starts, which leaves at
    // least three whole ones in the middle.
    for (int frame = 0; frame < 62; ++frame) {
        overlay.Recording().clear();
        overlay.Frame();
        regions.push_back(overlay.Recording().Regions().size());
    }
    const auto [fewest, most] = std::minmax_element(regions.begin(), regions.end());
    EXPECT_EQ(*most - *fewest, 1u);
    std::vector<int> runs = { 1 };
    // Equal neighbours lengthen the current run and a change starts a new one. The comma and 0
    // give both branches of the conditional the type int.
    for (size_t i = 1; i < regions.size(); ++i)
        regions[i] == regions[i - 1] ? ++runs.back() : (runs.push_back(1), 0);
    ASSERT_GE(runs.size(), 4u);
    // The first and last runs are skipped, since the recording may begin or end partway through
    // them.
    for (size_t i = 1; i + 1 < runs.size(); ++i)
        EXPECT_EQ(runs[i], 15) << "run " << i;
}

TEST_F(MessagesViewsTest, TheAttentionTextFollowsPlayerMessagesOnly)
{
    overlay.service.answer(99, "f|99|r|s|Be kind");
    for (const int type : { 2, 1 }) {
        SCOPED_TRACE(type);
        overlay.service.answer(75, Inbox({ { 1, type, "Body", "bob" } }));
        // Only the player message is encoded; the other type's body is sent as plain text.
        overlay.service.answer(76, "f|76|r|s|" + (type == 2 ? Base64("One line") : std::string("One line")));
        ASSERT_NO_FATAL_FAILURE(Open());
        OrvixState::m_gl_user->sendGetAttention();
        ASSERT_TRUE(overlay.FramesUntil([] {
            // Null and empty both count as not yet arrived. The row is opened after this wait, so
            // the text is there when the body is laid out.
            const char* attention = OrvixState::m_gl_user->getAttention();
            return attention && *attention;
        }));
        OpenRow(0);
        ASSERT_TRUE(Until(Screen::Reading));
        overlay.Frame();
        // For type 2, one body line, one line of attention text and three further lines make 5.
        EXPECT_EQ(screen->GetLineCount(), type == 2 ? 1 + 3 + 1 : 1);
        Restart();
    }
}

TEST_F(MessagesViewsTest, ATapOnAWrappedLinkOpensItADragFromElsewhereDoesNot)
{
    // 81 characters without a space, so the link has to be broken inside itself, yet its stored
    // text must stay whole.
    const std::string link = "http://skate.example/" + std::string(60, 'a');
    ASSERT_NO_FATAL_FAILURE(Read("see " + link + " end"));
    ASSERT_STREQ(screen->GetLink().Text(), link.c_str());
    const int* area = screen->GetLink().Area();
    const int lh = LineHeight();
    ASSERT_GT(area[3], area[1]) << "the link wraps";
    ASSERT_LT(area[3] + lh, 250) << "the body fits";
    EXPECT_EQ(area[1], Screen::kTextTop);
    // Taps on the link's second line, near its left.
    const int secondLineY = area[1] + lh + lh / 2;
    EXPECT_TRUE(screen->IsTouchInLinkArea(110, secondLineY));
    EXPECT_FALSE(screen->IsTouchInLinkArea(110, area[3] + lh + 2));

    platform::UrlOpener::reset();
    // The press lands at 260, below the body that was just shown to end above 250, so the lift on
    // the link must open nothing.
    Move(300, 260);
    Move(110, secondLineY);
    Lift(110, secondLineY);
    EXPECT_TRUE(platform::UrlOpener::opened().empty());
    overlay.Tap(110, secondLineY);
    EXPECT_EQ(platform::UrlOpener::opened(), std::vector<std::string>{ link });
    // The press decides: a later drag from elsewhere opens nothing.
    Move(300, 260);
    Lift(110, secondLineY);
    EXPECT_EQ(platform::UrlOpener::opened().size(), 1u);
    platform::UrlOpener::reset();
}

} // namespace
} // namespace messagetest
