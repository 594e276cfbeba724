// The friends screen's comparison with a friend against the scripted
// service: the games both have and where each answer lands, the icons, and
// the two pages on the recording 2D layer.
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "System/CGLImage.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "support/FriendsFixture.h"
#include "overlay_trophies/TrophyTestData.h"

namespace trophytest {
namespace {

using friendstest::Friends;
using orvix::OrvixGameInfo;
using Places = std::vector<std::pair<int, int>>;
using Strings = std::vector<std::string>;

// Alice has Alpha (1), Beta (2) and Gamma (3); bob Gamma and Alpha. In
// Alpha alice won trophies 1 and 2 and bob 2 and 3, of 1 to 4; in Gamma
// alice none and bob 7, of 7 and 8.
const std::string kAliceGames = "f|63|r|s|1^Alpha^40|2^Beta^50|3^Gamma^30";
const std::string kBobGames = "f|63|r|s|3^Gamma^5|1^Alpha^9";
const Strings kWon = { "f|87|r|s|1^a1^d^10^x|2^a2^d^10^x", "f|87|r|s|2^a2^d^10^x|3^a3^d^10^x", "f|87|r|s|",
                       "f|87|r|s|7^c7^d^5^x" };
const Strings kFull = { "f|86|r|s|1^a1^d^10^x|2^a2^d^10^x|3^a3^d^10^x|4^a4^d^10^x", "f|86|r|s|7^c7^d^5^x|8^c8^d^5^x" };

class FriendComparisonTest : public friendstest::FriendsTest
{
protected:
    FriendComparisonTest()
    {
        overlay.service.answer(90, "f|90|r|s|" + GameIconData(Png(4, 0x808080)));
        overlay.service.answer(84, "f|84|r|s|" + Base64(Png(4, 0x808080)));
    }
    // The friends screen on bob's page (the answers set after the login,
    // which also asks 86), then the comparison until its page shows.
    void Compare(const Strings& games, const Strings& won = kWon, const Strings& full = kFull)
    {
        ASSERT_NO_FATAL_FAILURE(OpenFriends(nullptr, [&] {
            overlay.service.answerInTurn(63, games);
            overlay.service.answerInTurn(87, won);
            overlay.service.answerInTurn(86, full);
        }));
        ASSERT_NO_FATAL_FAILURE(Show(0));
        CompareAgain();
    }
    void CompareAgain()
    {
        CountFromHere();
        friends->OnMenuItemClicked(Friends::ITEM_COMPARE);
        EXPECT_EQ(friends->GetSubState(), Friends::Busy);
        ASSERT_TRUE(SubStateBecomes(Friends::Compare));
    }
    // The requests since the count began, once the icons have been asked.
    Strings Settled(size_t count)
    {
        Until([&] { return RequestsDescribed(Received()).size() >= count; });
        overlay.Frames(5);
        return RequestsDescribed(Received());
    }
    const orvix::FriendComparison& Comparison() const { return friends->GetComparison(); }
    static Strings Ids(const orvix::TrophyInfo* list, int count)
    {
        Strings ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(std::to_string(list[i].id));
        return ids;
    }
    // The texts the fonts drew since the recording was cleared: runs of
    // glyphs on one line, each glyph close right of the one before.
    Strings TextsDrawn()
    {
        std::vector<const orvix::COrvixImage*> atlases;
        for (int i = 0; i < 14; ++i)
            if (orvix::COrvixFont* font = overlay.overlay().GetFont(i))
                atlases.push_back(font->GetSprite()->GetImage());
        Strings texts;
        int lastX = 0, lastY = -1;
        for (const auto& call : overlay.Recording().Regions()) {
            if (std::find(atlases.begin(), atlases.end(), call.image) == atlases.end()) {
                lastY = -1;
                continue;
            }
            if (call.y != lastY || call.x < lastX || call.x > lastX + 12)
                texts.emplace_back();
            texts.back() += char(call.srcY / 11 * 32 + call.srcX / 8 + 32);
            lastX = call.x;
            lastY = call.y;
        }
        return texts;
    }
};

TEST_F(FriendComparisonTest, TheCommonGamesListsLandInTheirGamesRecords)
{
    ASSERT_NO_FATAL_FAILURE(Compare({ kAliceGames, kBobGames }));
    EXPECT_EQ(Settled(10),
              (Strings{ "63", "63:bob", "87:1:alice", "87:1:bob", "87:3:alice", "87:3:bob", "86:1", "86:3", "90:1",
                        "90:3" }));
    const orvix::FriendComparison& c = Comparison();
    ASSERT_EQ(c.CommonCount(), 2);
    const struct
    {
        int gameId;
        const char* name;
        Strings mine, theirs, full;
        int shown;
    } games[] = {
        { 1, "Alpha", { "1", "2" }, { "2", "3" }, { "1", "2", "3", "4" }, 3 },
        { 3, "Gamma", {}, { "7" }, { "7", "8" }, 1 },
    };
    for (int k = 0; k < 2; ++k) {
        const auto& expected = games[k];
        const auto& common = c.CommonGame(k);
        EXPECT_EQ(common.game.gameId, expected.gameId);
        EXPECT_STREQ(common.game.name, expected.name);
        EXPECT_EQ(Ids(c.Mine(k)->trophies, c.Mine(k)->trophyCount), expected.mine) << k;
        EXPECT_EQ(Ids(c.Theirs(k)->trophies, c.Theirs(k)->trophyCount), expected.theirs) << k;
        EXPECT_EQ(Ids(common.game.trophies, common.trophyTotal), expected.full) << k;
        EXPECT_EQ(common.shownCount, expected.shown) << k;
        EXPECT_NE(common.game.icon, nullptr) << k;
    }
    EXPECT_EQ(friends->GetList(Friends::CommonGameList).Count(), 2);
}

// No game in common: the two lists, then an empty page; a second
// comparison asks only for the other friend's list.
TEST_F(FriendComparisonTest, NoCommonGameGivesAnEmptyPageAndTheNextAsksOnlyTheFriend)
{
    ASSERT_NO_FATAL_FAILURE(Compare({ kAliceGames, "f|63|r|s|9^Delta^1" }));
    EXPECT_EQ(Settled(2), (Strings{ "63", "63:bob" }));
    EXPECT_EQ(Comparison().CommonCount(), 0);
    friends->OnMenuItemClicked(orvix::OrvixState::ITEM_BACK);
    friends->OnMenuItemClicked(orvix::OrvixState::ITEM_BACK);
    overlay.Frame();
    ASSERT_NO_FATAL_FAILURE(Show(1));
    ASSERT_NO_FATAL_FAILURE(CompareAgain());
    EXPECT_EQ(Settled(1), Strings{ "63:carol" });
}

// A cached game icon is not asked for; a chosen game asks the icons of the
// trophies either player won, but the cached one.
TEST_F(FriendComparisonTest, CachedIconsAndTrophiesNeitherWonAreNotAskedFor)
{
    WriteDocument("game-1.png", Png(2, 0x404040));
    WriteDocument("trophy-2.png", Png(2, 0x404040));
    ASSERT_NO_FATAL_FAILURE(Compare({ kAliceGames, kBobGames }));
    EXPECT_EQ(Settled(9).back(), "90:3");
    CountFromHere();
    overlay.Tap(200, 169 + 10);
    ASSERT_EQ(friends->GetSubState(), Friends::CompareDetail);
    EXPECT_EQ(friends->GetList(Friends::GameTrophyList).Count(), 3);
    EXPECT_EQ(Settled(2), (Strings{ "84:1", "84:3" }));
    EXPECT_EQ(ReadDocument("trophy-3.png"), Png(4, 0x808080));
}

// A game chosen while a game icon loads asks its trophy icons only after
// the game icons (here one that times out); an icon answer nothing waits
// for changes nothing.
TEST_F(FriendComparisonTest, TrophyIconsWaitForTheGameIcons)
{
    WriteDocument("game-1.png", Png(2, 0x404040));
    overlay.service.stall(90, "f|90|r|s|");
    ASSERT_NO_FATAL_FAILURE(Compare({ kAliceGames, kBobGames }));
    EXPECT_EQ(Settled(9).back(), "90:3");
    CountFromHere();
    overlay.Tap(200, 169 + 10);
    ASSERT_EQ(friends->GetSubState(), Friends::CompareDetail);
    EXPECT_EQ(Settled(0), Strings{});
    overlay.clock.advance(18001);
    EXPECT_EQ(Settled(3), (Strings{ "84:1", "84:2", "84:3" }));
    EXPECT_EQ(friends->GetSubState(), Friends::CompareDetail) << "no box for an icon";

    const orvix::TrophyInfo& first = Comparison().CommonGame(0).game.trophies[0];
    const orvix::CGLImage* icon = first.icon;
    const std::string answer = Base64(Png(4, 0x202020));
    friends->OnRequestSuccess(84, answer.c_str(), int(answer.size()));
    friends->OnRequestSuccess(90, answer.c_str(), int(answer.size()));
    EXPECT_EQ(first.icon, icon);
    EXPECT_EQ(Settled(3).size(), 3u);
}

// Each common game's row shows both players' scores and won counts; a
// game's page marks per player who won each shown trophy.
TEST_F(FriendComparisonTest, ThePagesShowBothPlayersCountsAndWhoWonWhat)
{
    ASSERT_NO_FATAL_FAILURE(Compare({ kAliceGames, kBobGames }));
    Settled(10);
    overlay.Recording().clear();
    overlay.Frame();
    const Strings texts = TextsDrawn();
    const Strings alpha = { "40", "2/4", "9", "2/4" }, gamma = { "30", "0/2", "5", "1/2" };
    EXPECT_NE(std::search(texts.begin(), texts.end(), alpha.begin(), alpha.end()), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_NE(std::search(texts.begin(), texts.end(), gamma.begin(), gamma.end()), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "bob"), texts.end());

    overlay.Tap(200, 169 + 10);
    ASSERT_EQ(friends->GetSubState(), Friends::CompareDetail);
    overlay.Recording().clear();
    overlay.Frame();
    EXPECT_EQ(DrawnAt(193), (Places{ { 275, 143 }, { 275, 191 }, { 370, 191 }, { 370, 239 } }));
    EXPECT_EQ(DrawnAt(194), (Places{ { 370, 143 }, { 275, 239 } }));
}

TEST_F(FriendComparisonTest, OnlyRowsInsideTheWindowAreDrawn)
{
    const std::string six = "f|63|r|s|1^A^1|2^B^1|3^C^1|4^D^1|5^E^1|6^F^1";
    ASSERT_NO_FATAL_FAILURE(Compare({ six, six }, { "f|87|r|s|" }, { "f|86|r|s|" }));
    const struct
    {
        int offset;
        Places evenRows;
    } cases[] = { { 0, { { 32, 169 }, { 32, 229 } } }, { 30, { { 32, 139 }, { 32, 199 }, { 32, 259 } } } };
    for (const auto& c : cases) {
        friends->GetList(Friends::CommonGameList).ChangeOffset(c.offset);
        overlay.Recording().clear();
        overlay.Frame();
        EXPECT_EQ(DrawnAt(191), c.evenRows) << c.offset;
    }
}

} // namespace
} // namespace trophytest
