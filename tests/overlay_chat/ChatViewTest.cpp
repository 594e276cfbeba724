// The chat screen's view through touches and the recorded drawing: tabs,
// scrolling with inertia, the scrollbar, the palette and the talker column.
#include "support/ChatFixture.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "Online/TavrixUserFriend.h"
#include "System/COrvixFont.h"

namespace chattest {
namespace {

using Chat = OrvixStateChat;
using Places = std::vector<std::pair<int, int>>;

constexpr int kSeparatorFrame = 168;
constexpr int kTrackFrame = 182;
constexpr int kThumbFrame = 98;

class ChatViewTest : public ChatTest
{
protected:
    // Enough bob's messages for the list to scroll, shown at the newest.
    void FillHistory(int count = 40)
    {
        for (int i = 0; i < count; ++i)
            Say("1-alice", "bob", "\\1\\message " + std::to_string(i));
        ASSERT_GT(chat->GetScrollMax(), 100);
        ASSERT_EQ(chat->GetScroll(), chat->GetScrollMax());
    }
    Places DrawnInAFrame(int frame)
    {
        overlay.Recording().clear();
        overlay.Frame();
        return DrawnAt(frame);
    }
    // A drag of the finger over frames, one point a frame, resting a frame
    // on the last (an event reports the frame before's point), then the
    // release.
    void Drag(const std::vector<std::pair<int, int>>& points)
    {
        for (const auto& point : points) {
            overlay.Touch(point.first, point.second, true);
            overlay.Frame();
        }
        overlay.Frame();
        overlay.Touch(points.back().first, points.back().second, false);
        overlay.Frame();
    }
    void Drag(int x, std::initializer_list<int> ys)
    {
        std::vector<std::pair<int, int>> points;
        for (int y : ys)
            points.emplace_back(x, y);
        Drag(points);
    }
    // The list's height of one line of a message and its gap.
    int MessageStep() { return overlay.overlay().GetFont(9)->GetLineHeight() + 10; }
};

TEST_F(ChatViewTest, TabsShareTheStripAndATapShowsThatRoomAtItsNewest)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    EXPECT_EQ(DrawnInAFrame(kSeparatorFrame), Places{}) << "one tab of 344 pixels";
    ASSERT_NO_FATAL_FAILURE(FillHistory());
    chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM);
    ASSERT_TRUE(Until([&] { return chat->GetSubState() == Chat::ChatView; }));
    // The shown tab 1.75 x 344 / 2.75 (219), the other 344 / 2.75 (125).
    EXPECT_EQ(DrawnInAFrame(kSeparatorFrame), (Places{ { 261, 19 } }));
    overlay.Tap(200, 35);
    EXPECT_EQ(CurrentRoom(), "1-alice");
    EXPECT_EQ(chat->GetScroll(), chat->GetScrollMax());
    EXPECT_EQ(DrawnInAFrame(kSeparatorFrame), (Places{ { 354, 19 } }));
    overlay.Tap(470, 35);
    EXPECT_EQ(CurrentRoom(), "2-alice");
    EXPECT_EQ(chat->GetScroll(), 0) << "a short history";
    // A press that leaves the strip selects nothing.
    Drag(200, { 35, 120, 35 });
    EXPECT_EQ(CurrentRoom(), "2-alice");
}

TEST_F(ChatViewTest, AFlickGlidesOnAndSlowsByFivePixelsAFrame)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    ASSERT_NO_FATAL_FAILURE(FillHistory());
    const int start = chat->GetScroll();
    Drag(200, { 150, 173 });
    ASSERT_EQ(chat->GetScroll(), start - 23);
    std::vector<int> moves;
    for (int i = 0; i < 5; ++i) {
        const int before = chat->GetScroll();
        overlay.Frame();
        moves.push_back(chat->GetScroll() - before);
    }
    EXPECT_EQ(moves, (std::vector<int>{ -18, -13, -8, -3, 0 }));
}

TEST_F(ChatViewTest, DragsStopAtTheLimitsWithoutGliding)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    ASSERT_NO_FATAL_FAILURE(FillHistory());
    const int max = chat->GetScrollMax();
    Drag(200, { 200, 100 }); // past the newest
    overlay.Frames(3);
    EXPECT_EQ(chat->GetScroll(), max);
    // The thumb follows the finger along its 181 pixels, limited.
    const struct
    {
        int y;
        int scroll;
    } thumb[] = { { 80, 0 }, { 0, 0 }, { 80 + 181, max }, { 400, max } };
    for (const auto& c : thumb) {
        const int thumbY = 64 + chat->GetScroll() * 181 / max + 5;
        Drag(390, { thumbY, c.y });
        overlay.Frames(3);
        EXPECT_EQ(chat->GetScroll(), c.scroll) << c.y;
    }
    EXPECT_EQ(DrawnInAFrame(kTrackFrame), (Places{ { 388, 75 } }));
    EXPECT_EQ(DrawnAt(kThumbFrame), (Places{ { 382, 70 + 181 } }));
}

TEST_F(ChatViewTest, AShortHistoryHasNoScrollbarAndDoesNotDrag)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    ASSERT_EQ(chat->GetScrollMax(), 0);
    Drag(200, { 200, 100, 50 });
    EXPECT_EQ(chat->GetScroll(), 0);
    EXPECT_EQ(DrawnInAFrame(kTrackFrame), Places{});
}

// A press on a swatch slid onto another picks the second; outside the
// panel and back closes without a change; a swatch slid out of the panel
// keeps the old colour and the palette open.
TEST_F(ChatViewTest, ThePalettesThreeGestures)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    const struct
    {
        const char* name;
        std::pair<int, int> from, to;
        int color;
        int subState;
    } cases[] = {
        { "left of the first column", { 110, 200 }, { 110, 200 }, 4, Chat::ChatView },
        { "swatch to swatch", { 257, 142 }, { 201, 198 }, 5, Chat::ChatView },
        { "outside", { 50, 30 }, { 60, 30 }, 5, Chat::ChatView },
        { "swatch, then out", { 201, 142 }, { 450, 300 }, 5, Chat::ColorPalette },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (chat->GetSubState() != Chat::ColorPalette)
            chat->OnMenuItemClicked(Chat::ITEM_COLOR);
        Drag({ c.from, c.to });
        EXPECT_EQ(chat->GetColorIndex(), c.color);
        EXPECT_EQ(chat->GetSubState(), c.subState);
    }
    // Sent in the colour picked.
    ASSERT_NO_FATAL_FAILURE(ConnectBob("1-alice"));
    std::strcpy(chat->GetInputText(), "red");
    chat->OnMenuItemClicked(Chat::ITEM_SEND);
    EXPECT_TRUE(Until([&] { return bob->Received("room-message 1-alice alice \\5\\red"); }))
        << ::testing::PrintToString(bob->events);
}

TEST_F(ChatViewTest, TheTalkerColumnAsksOnlyToAddStrangers)
{
    overlay.service.answer(59, "f|59|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    Presence("1-alice", "bob", 1);
    Presence("1-alice", "eve", 1); // three: no private view
    Say("1-alice", "bob", "hi");
    Say("1-alice", "eve", "yo");
    Say("1-alice", "alice", "me");
    // Welcome, three joins, then the three messages, a line each.
    const int step = MessageStep();
    const auto band = [&](int message) { return 70 + message * step - chat->GetScroll(); };
    const struct
    {
        int message;
        const char* name; // null: none
    } bands[] = { { 0, nullptr }, { 1, nullptr }, { 4, "bob" }, { 5, "eve" }, { 6, nullptr } };
    for (const auto& b : bands) {
        const char* name = chat->GetPosTalker(band(b.message));
        EXPECT_STREQ(name ? name : "(none)", b.name ? b.name : "(none)") << b.message;
    }
    EXPECT_STREQ(chat->GetPosTalker(band(4) + 10), "bob");
    EXPECT_EQ(chat->GetPosTalker(band(4) - 11), nullptr);

    for (int message : { 4, 3 }) {
        overlay.Tap(420, band(message));
        EXPECT_EQ(chat->GetSubState(), Chat::ChatView) << message;
    }
    CountFromHere();
    overlay.Tap(420, band(5));
    ASSERT_EQ(chat->GetSubState(), Chat::ConfirmAddFriend);
    EXPECT_EQ(BoxText(), "S202 eve");
    chat->OnMenuItemClicked(Chat::ITEM_YES);
    EXPECT_EQ(chat->GetSubState(), Chat::Busy);
    // The wait ends with the answer (the service records a request before it
    // answers), not with the view: the room's configuration, whose result
    // follows the join one round trip later and may come in now, ends a
    // busy view too.
    ASSERT_TRUE(Until([&] { return !OrvixState::m_gl_userFriend->IsEnabled(); }));
    EXPECT_EQ(chat->GetSubState(), Chat::ChatView);
    EXPECT_NE(RequestText(59).find("|n|eve|m|S151|"), std::string::npos) << RequestText(59);
}

TEST_F(ChatViewTest, ThePrivateViewShowsThePeerAndAsksAboutAStranger)
{
    overlay.service.stall(70, "f|70|r|s|n|eve|a|c42|e|x");
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    Presence("1-alice", "eve", 1);
    ASSERT_TRUE(Info("1-alice")->privateView);
    EXPECT_FALSE(Info("1-alice")->peerIsFriend);
    EXPECT_STREQ(chat->GetPosTalker(100), "eve");
    EXPECT_EQ(chat->GetPosTalker(121), nullptr);
    EXPECT_EQ(DrawnInAFrame(241), (Places{ { 395, 68 } })) << "the stranger's mark";
    overlay.Tap(420, 100);
    EXPECT_EQ(chat->GetSubState(), Chat::ConfirmAddFriend);
    chat->OnMenuItemClicked(Chat::ITEM_NO);
    EXPECT_EQ(chat->GetSubState(), Chat::ChatView);
}

} // namespace
} // namespace chattest
