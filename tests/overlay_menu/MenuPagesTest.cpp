// The home screen's counters and pages: the minute refresh on the overlay's
// clock, the refresh on return, the new-message notice, the reputation
// page, the counts' fonts and the message titles decoded on the way to
// the messages screen.
#include "MenuFixture.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "System/COrvixFont.h"
#include "support/RecordingOverlayGraphics.h"

#include <algorithm>

namespace menutest {
namespace {

using Calls = std::vector<testsupport::RecordingOverlayGraphics::Call>;

// A press here misses the notice and puts it away without a request; the reputation page closes on
// it too.
constexpr Point kOutsideNotice{ 20, 20 };
constexpr Point kInsideNotice{ 240, 150 };

// Two new messages of type 1.
// Rows: types 1 to 32; fields: the type, then the boxes (new is the second).
constexpr char kTwoNewMessages[] = "f|74|r|s|1^0^2^0|2^0^0^0|4^0^0^0|8^0^0^0|16^0^0^0|32^0^0^0";

TEST_F(MenuTest, TheCountersRefreshAfterAMinuteWithoutShowingTheReputation)
{
    ScriptRefreshAnswers();
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    // The clock has moved by exactly kRefreshMs and nothing may be asked yet; the single
    // millisecond added further down makes the difference.
    overlay.clock.advance(OrvixStateMenu::kRefreshMs);
    overlay.Frames(3);
    EXPECT_EQ(Requests(), Ids{}) << "a minute is not yet past";

    // The refresh falls due while a page other than the main one is up, so the wait below also
    // proves that it brings the main page back.
    Menu().OnNetworkError(); // another page up
    overlay.clock.advance(1);
    bool reputationShown = false;
    ASSERT_TRUE(overlay.FramesUntil([&] {
        // Sampled at each check, since the page could come and go during the wait. A tap on the
        // stars sends request 67 as well, and there the answer opens the reputation page; the
        // refresh has to take the same answer without that.
        reputationShown |= MenuSubState() == OrvixStateMenu::ReputationDetail;
        return Requests().size() == 3 && MenuSubState() == OrvixStateMenu::MainPage;
    })) << ::testing::PrintToString(Requests());
    EXPECT_EQ(Requests(), (Ids{ 67, 74, 73 }));
    EXPECT_FALSE(reputationShown);

    overlay.Frames(3);
    EXPECT_EQ(Requests().size(), 3u) << "the next refresh waits another minute";
}

TEST_F(MenuTest, ReturningToTheMenuRefreshesUnderTheSpinner)
{
    ScriptRefreshAnswers();
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    overlay.Push("profile", PROFILE);
    overlay.overlay().PopOrvixState(true);
    // Checked before another frame has run: the pop itself has to start the refresh.
    EXPECT_TRUE(Menu().IsProcess());
    ASSERT_TRUE(overlay.FramesUntil([&] { return !Menu().IsProcess(); }));
    EXPECT_EQ(Requests(), (Ids{ 67, 74, 73 }));
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage);
}

TEST_F(MenuTest, UnreadMessagesOpenOnTheNotice)
{
    overlay.service.answer(74, kTwoNewMessages);
    overlay.service.answer(75, "f|75|r|s|x|0|y");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_EQ(OrvixStateMenu::GetNewMsgCount(), 2);
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::NewMessageNotice);
    Tap(kOutsideNotice);
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage);
    EXPECT_EQ(Requests(), Ids{});

    Restart();
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Tap(kInsideNotice);
    ASSERT_TRUE(RunUntil({ LOGIN, MENU, MESSAGES }));
    EXPECT_EQ(Requests(), Ids{ 75 });
    // The six types counted in answer 74 go out as one list, so the inbox is asked for each of
    // them.
    EXPECT_NE(RequestText(75).find("|t|1,2,4,8,16,32|"), std::string::npos) << RequestText(75);
}

TEST_F(MenuTest, MessageCountsOfAnySizeStayBounded)
{
    // Three counts of 2147483647 would overflow an int if simply added, and one count is negative;
    // the total has to stop at 2147483647. The answer also lacks the types 16 and 32 and the last
    // box of each row, which must not upset the reading.
    overlay.service.answer(74, "f|74|r|s|1^0^2147483647|2^0^2147483647|4^0^-5|8^0^2147483647");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_EQ(OrvixStateMenu::GetNewMsgCount(), 2147483647);
}

TEST_F(MenuTest, TextMessageTitlesAreDecodedBeforeTheMessagesOpen)
{
    // SGk= is Base64 for Hi and comes twice: the type 2 row has to be decoded, the type 1 row left
    // alone. The third title is empty and has to stay empty.
    overlay.service.answer(75,
                           "f|75|r|s|x|4|y|5^2^SGk=^ann^t^2010-01-31 23:30:00^0|6^1^SGk=^bob^t^x^0|"
                           "7^2^^cat^t^x^0|8^2^SGVsbG8gdGhlcmU=^dan^t^x^0");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Tap(kMessages);
    ASSERT_TRUE(RunUntil({ LOGIN, MENU, MESSAGES }));
    orvix::TavrixMessage& messages = *OrvixState::m_gl_message;
    ASSERT_EQ(messages.getMsgListCount(), 4);
    EXPECT_STREQ(messages.getMsgTitle(0), "Hi");
    EXPECT_STREQ(messages.getMsgTitle(1), "SGk=") << "only text messages travel encoded";
    EXPECT_STREQ(messages.getMsgTitle(2), "");
    EXPECT_STREQ(messages.getMsgTitle(3), "Hello there");
}

TEST_F(MenuTest, AFailedRequestShowsTheErrorUntilAPress)
{
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    overlay.service.answer(81, "f|81|r|e|3");
    Tap(kProfile);
    ASSERT_TRUE(RunUntilMenuSubState(OrvixStateMenu::ErrorBox));
    EXPECT_EQ(BoxText(), OrvixState::GetErrorString(3));
    EXPECT_STREQ(Menu().GetMessageBox()->GetTitle(), "S22");
    // The press lands on the trophies button, yet sends nothing: the open box takes it, and 81
    // remains the only request.
    Tap(kTrophies);
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage) << "the press only closes the box";
    EXPECT_EQ(Requests(), Ids{ 81 });
}

class MenuDrawingTest : public MenuTest
{
protected:
    MenuDrawingTest() : MenuTest(true) { }

    testsupport::RecordingOverlayGraphics& Recording() { return overlay.Recording(); }
    std::vector<int> FramesOfOnePaint()
    {
        // Without the clear, earlier paints would be in the list too, and counts such as the four
        // lit stars would be wrong.
        Recording().clear();
        overlay.Frame();
        return overlay.FramesDrawn();
    }
    // What the font draws for the number there.
    Calls NumberIn(int font, int value, int x, int y)
    {
        Recording().clear();
        overlay.overlay().GetFont(font)->DrawNumber(&Recording(), value, x, y, 33);
        Calls calls = Recording().calls;
        // Wiped again so that this reference drawing cannot be found later and taken for the
        // menu's own.
        Recording().clear();
        return calls;
    }
    static bool Same(const testsupport::RecordingOverlayGraphics::Call& a,
                     const testsupport::RecordingOverlayGraphics::Call& b)
    {
        return a.kind == b.kind && a.image == b.image && a.srcX == b.srcX && a.srcY == b.srcY && a.w == b.w &&
            a.h == b.h && a.x == b.x && a.y == b.y;
    }
    // True when the calls of part appear in all as one unbroken run. The search finds an empty
    // part in any non-empty list, so it is refused first; otherwise a number that drew nothing
    // would pass.
    static bool Contains(const Calls& all, const Calls& part)
    {
        return !part.empty() && std::search(all.begin(), all.end(), part.begin(), part.end(), Same) != all.end();
    }
};

TEST_F(MenuDrawingTest, LargeCountsAreDrawnInTheSmallerFont)
{
    for (int count : { 99, 100 }) {
        SCOPED_TRACE(count);
        overlay.service.answer(73, "f|73|r|s|" + std::to_string(count));
        ASSERT_NO_FATAL_FAILURE(OpenMenu());
        // The placeholder fonts share their glyphs: spacing tells them apart.
        orvix::COrvixFont* large = overlay.overlay().GetFont(9);
        large->SetCharSpacing(large->GetCharSpacing() + 5);
        // Both references are made after the spacing change, which the menu's own paint then sees
        // as well. They leave the recording empty, so the frame below is searched by itself.
        const Calls expected = NumberIn(count < 100 ? 1 : 9, count, 383, 164);
        const Calls other = NumberIn(count < 100 ? 9 : 1, count, 383, 164);
        overlay.Frame();
        EXPECT_TRUE(Contains(Recording().calls, expected));
        EXPECT_FALSE(Contains(Recording().calls, other));
        Restart();
    }
}

TEST_F(MenuDrawingTest, TheStarsOpenTheReputationPage)
{
    overlay.service.answer(67, "f|67|r|s|3.5,1,9");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Tap(kStars);
    ASSERT_TRUE(RunUntilMenuSubState(OrvixStateMenu::ReputationDetail));
    EXPECT_EQ(Requests(), Ids{ 67 });
    const std::vector<int> frames = FramesOfOnePaint();
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 113), 4) << "3.5 lights four stars";
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 82), 1);
    for (int frame : { 32, 33, 34 })
        EXPECT_NE(std::find(frames.begin(), frames.end(), frame), frames.end()) << frame;
    Tap(kOutsideNotice);
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage);
}

TEST_F(MenuDrawingTest, EachPageDrawsItsFrames)
{
    overlay.service.answer(74, kTwoNewMessages);
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    const std::vector<int> notice = FramesOfOnePaint();
    for (int frame : { 0, 114, 292, 111, 122, 121 })
        EXPECT_NE(std::find(notice.begin(), notice.end(), frame), notice.end()) << frame;
    Tap(kOutsideNotice);
    const std::vector<int> main = FramesOfOnePaint();
    // Frame 122 was in the list taken while the notice was up, so its absence now shows that the
    // tap changed the page.
    EXPECT_EQ(std::find(main.begin(), main.end(), 122), main.end()) << "the notice is gone";
    EXPECT_NE(std::find(main.begin(), main.end(), 112), main.end()) << "the trophy icon";
}

} // namespace
} // namespace menutest
