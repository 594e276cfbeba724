// The friends screen's pages on the recording 2D layer: the list's arrows,
// rows and states, the stars of both pages, the detail menu's two layouts
// and a long current game.
#include "support/FriendsFixture.h"

#include "NEW_STYLE_Game/COrvix.h"

namespace friendstest {
namespace {

using Places = std::vector<std::pair<int, int>>;

class FriendsPagesTest : public FriendsTest
{
protected:
    // The frames drawn by the next frame.
    void Draw()
    {
        overlay.Recording().clear();
        overlay.Frame();
    }
    bool Drawn(int frame) { return !DrawnAt(frame).empty(); }
};

TEST_F(FriendsPagesTest, TheArrowsShowWhatLiesAboveAndBelow)
{
    std::vector<FriendRecord> six;
    for (const char* name : { "a1", "a2", "a3", "a4", "a5", "a6" })
        six.push_back({ name, 1 });
    overlay.service.answer(61, FriendList(six));
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    const struct
    {
        int offset;
        bool above, below;
    } cases[] = { { 0, false, true }, { 50, true, true }, { 100, true, false } };
    for (const auto& c : cases) {
        friends->GetList(Friends::FriendList).ChangeOffset(c.offset);
        Draw();
        EXPECT_EQ(Drawn(152), c.above) << c.offset;
        EXPECT_EQ(Drawn(154), c.below) << c.offset;
    }
}

// Each row shows its own friend's avatar: bob's cached picture, carol's
// downloaded one, dave's default picture.
TEST_F(FriendsPagesTest, EachRowShowsItsFriendsAvatar)
{
    WriteDocument("av-bob.png", packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0x80)));
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_TRUE(Until([&] { return friends->GetAvatar(1) != nullptr; }));
    Draw();
    for (int i = 0; i < 2; ++i) {
        int drawn = 0;
        for (const auto& call : overlay.Recording().Regions())
            drawn += call.image == friends->GetAvatar(i) && call.x == 100 && call.y == 58 + 50 * i + 5;
        EXPECT_EQ(drawn, 1) << i;
    }
    EXPECT_EQ(DrawnAt(224), (Places{ { 100, 58 + 100 + 5 } }));
}

// Pictures of states 1 and 4 (offline, unavailable) and 2 and 3 (online,
// playing); states 0 and 5 draw none.
TEST_F(FriendsPagesTest, EachStateHasItsPicture)
{
    overlay.service.answer(61, FriendList({ { "s0", 0 }, { "s1", 1 }, { "s5", 5 }, { "s2", 2 } }));
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    Draw();
    EXPECT_EQ(DrawnAt(90), (Places{ { 437, 58 + 50 + 17 } }));
    EXPECT_EQ(DrawnAt(91), (Places{ { 437, 58 + 150 + 17 } }));
}

// The list compares with the unrounded reputation, the detail page with
// its whole part.
TEST_F(FriendsPagesTest, AReputationOf4Point2LightsFiveStarsOnTheListAndFourOnTheDetail)
{
    overlay.service.answer(61, FriendList({ { "bob", 2, "FR", "4.2" } }));
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    Draw();
    EXPECT_EQ(DrawnAt(269).size(), 5u);
    EXPECT_TRUE(DrawnAt(270).empty());
    ASSERT_NO_FATAL_FAILURE(Show(0));
    Draw();
    EXPECT_EQ(DrawnAt(81).size(), 4u);
    EXPECT_EQ(DrawnAt(82), (Places{ { 134 + 4 * 21, 45 } }));
}

TEST_F(FriendsPagesTest, TheDetailMenusTwoLayouts)
{
    const struct
    {
        bool inviteToPlay;
        Places invite, chat;
    } cases[] = { { true, { { 0, 0 } }, { { 0, 0 } } }, { false, {}, { { -86, 0 } } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inviteToPlay);
        Restart();
        ASSERT_NO_FATAL_FAILURE(LogIn());
        overlay.overlay().SetInviteToPlay(c.inviteToPlay);
        ASSERT_NO_FATAL_FAILURE(FetchList());
        friends = new OrvixStateFriends(&overlay.overlay(), nullptr);
        overlay.overlay().PushOrvixState(friends);
        overlay.Frame();
        ASSERT_NO_FATAL_FAILURE(Show(0));
        Draw();
        EXPECT_EQ(DrawnAt(37), c.invite);
        EXPECT_EQ(DrawnAt(38), c.chat);
        EXPECT_TRUE(Drawn(39) && Drawn(40) && Drawn(77));
        // Held, the chat button shows its pressed look where it stands.
        overlay.Touch(c.inviteToPlay ? 350 : 270, 200, true);
        overlay.Frame();
        Draw();
        EXPECT_EQ(DrawnAt(42), c.chat);
        overlay.Touch(100, 100, false);
    }
}

TEST_F(FriendsPagesTest, ThePanelsOverTheDetailPage)
{
    overlay.service.answer(67, "f|67|r|s|3.5,1,9");
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_NO_FATAL_FAILURE(Show(0));
    friends->OnMenuItemClicked(Friends::ITEM_INVITE_PLAY);
    Draw();
    EXPECT_TRUE(Drawn(80) && Drawn(272) && Drawn(273) && Drawn(275));
    overlay.Tap(20, 20);
    overlay.Tap(200, 60);
    ASSERT_TRUE(SubStateBecomes(Friends::Evaluate));
    Draw();
    EXPECT_TRUE(Drawn(80) && Drawn(32) && Drawn(33) && Drawn(34));
}

// A current game of any length is formatted into the state's bounded text.
TEST_F(FriendsPagesTest, ALongCurrentGameStaysInBounds)
{
    overlay.service.answer(61, FriendList({ { "bob", 3, "FR", "3", "", std::string(300, 'g') } }));
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    Draw();
    EXPECT_EQ(DrawnAt(91).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(Show(0));
    Draw();
    EXPECT_EQ(DrawnAt(91), (Places{ { 355, 55 } }));
}

// The comparison lists' bar: only for a list that scrolls.
TEST_F(FriendsPagesTest, TheScrollBarFollowsTheThumb)
{
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    orvix::FriendScrollList& games = friends->GetList(Friends::CommonGameList);
    games.SetCount(4);
    overlay.Recording().clear();
    friends->PaintScrollBar(Friends::CommonGameList);
    EXPECT_FALSE(Drawn(282));
    games.SetCount(10);
    games.ChangeOffset(180);
    friends->PaintScrollBar(Friends::CommonGameList);
    EXPECT_EQ(DrawnAt(282), (Places{ { 0, 0 } }));
    EXPECT_EQ(DrawnAt(98), (Places{ { 438 - 5, 164 + 120 - 6 } }));
}

} // namespace
} // namespace friendstest
