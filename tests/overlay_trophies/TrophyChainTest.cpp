// The trophy screen's loading chain as the service sees it: game icons,
// won trophies and full lists per game, then the icons of won trophies,
// each icon from the cache when it is there and written to it when not.
#include "TrophyFixture.h"

#include "System/CGLImage.h"
#include "support/CapturedLog.h"
#include "support/OrvixTraceRecorder.h"

namespace trophytest {
namespace {

using Strings = std::vector<std::string>;

const std::string kTwoGames = "11^Skate^40|12^Surf^70";

TEST_F(TrophyTest, AnEmptyGameListAsksNothingAndShowsNoCard)
{
    ASSERT_NO_FATAL_FAILURE(OpenTrophies(""));
    EXPECT_EQ(trophies->GameCount(), 0);
    overlay.Recording().clear();
    EXPECT_TRUE(RunUntilAsked(0));
    EXPECT_EQ(Asked(), Strings{});
    const std::vector<int> frames = overlay.FramesDrawn();
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 147), 0);
    overlay.Tap(200, 140); // no game to select a trophy of
}

// Game icons cached: no 90; 87 and 86 for every game; game 11 has won
// nothing and asks no icon; trophy 8's icon is cached, trophy 7's is
// downloaded and written to the cache.
TEST_F(TrophyTest, CachedIconsAreNotAskedForAndADownloadedOneIsCached)
{
    const std::string png = Png(4, 0x40);
    Cache("game-11.png", Png(2, 0x10));
    Cache("game-12.png", Png(2, 0x20));
    Cache("trophy-8.png", Png(2, 0x30));
    overlay.service.answerInTurn(87, { "f|87|r|s|", "f|87|r|s|7^Kick^Do it^20^x|8^Flip^Flip it^30^y" });
    overlay.service.answer(86, "f|86|r|s|7^Kick^Do it^20^x|8^Flip^Flip it^30^y|9^Grind^Grind it^50^z");
    overlay.service.answer(84, "f|84|r|s|" + Base64(png));
    ASSERT_NO_FATAL_FAILURE(OpenTrophies(kTwoGames));
    ASSERT_TRUE(RunUntilAsked(5));
    EXPECT_EQ(Asked(), (Strings{ "87:11:alice", "87:12:alice", "86:11", "86:12", "84:7" }));
    EXPECT_EQ(ReadDocument("trophy-7.png"), png);
    const orvix::OrvixGameInfo& surf = trophies->MyGame(1);
    ASSERT_EQ(surf.trophyCount, 2);
    EXPECT_TRUE(surf.trophies[0].icon && surf.trophies[1].icon);
    EXPECT_TRUE(trophies->MyGame(0).icon && surf.icon);
    EXPECT_EQ(trophies->MyGame(0).trophyCount, 0);
    EXPECT_EQ(trophies->AllGame(1).trophyCount, 3);
    EXPECT_EQ(trophies->GetPageLines(1), 1);
}

// The screen's traces go to the overlay's sink, like every screen's: none
// reaches the game's output.
TEST_F(TrophyTest, TheScreensTracesGoToTheOverlaysSink)
{
    const testsupport::OrvixTraceRecorder trace;
    overlay.service.answer(90, "f|90|r|s|" + GameIconData(Png(4, 0x50)));
    testsupport::CaptureLog();
    ASSERT_NO_FATAL_FAILURE(OpenTrophies(kTwoGames));
    EXPECT_TRUE(RunUntilAsked(2));
    EXPECT_EQ(testsupport::CapturedLog(), "");
    EXPECT_TRUE(std::any_of(trace.lines().begin(), trace.lines().end(), [](const std::string& line) {
        return line.rfind("[OrvixStateTrophy] Get game icon OK!", 0) == 0;
    }));
}

TEST_F(TrophyTest, AFailed87StopsTheChain)
{
    Cache("game-11.png", Png(2, 0x10));
    Cache("game-12.png", Png(2, 0x20));
    overlay.service.answer(87, "f|87|r|e|3");
    ASSERT_NO_FATAL_FAILURE(OpenTrophies(kTwoGames));
    ASSERT_TRUE(RunUntilAsked(1));
    EXPECT_EQ(Asked(), Strings{ "87:11:alice" });
    EXPECT_EQ(trophies->AllGame(0).trophyCount, 0);
}

// A failed icon moves on to the next game, whose downloaded icon is
// cached; the first card keeps its loading frames.
TEST_F(TrophyTest, AFailedGameIconMovesOnAndItsCardKeepsLoading)
{
    const std::string png = Png(4, 0x50);
    overlay.service.answerInTurn(90, { "f|90|r|e|3", "f|90|r|s|" + GameIconData(png) });
    overlay.service.answer(87, "f|87|r|s|");
    overlay.service.answer(86, "f|86|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenTrophies(kTwoGames));
    ASSERT_TRUE(RunUntilAsked(6));
    EXPECT_EQ(Asked(), (Strings{ "90:11", "90:12", "87:11:alice", "87:12:alice", "86:11", "86:12" }));
    EXPECT_EQ(trophies->MyGame(0).icon, nullptr);
    ASSERT_NE(trophies->MyGame(1).icon, nullptr);
    EXPECT_EQ(ReadDocument("game-12.png"), png);
    EXPECT_EQ(ReadDocument("game-11.png"), "");
    overlay.Recording().clear();
    overlay.Frame();
    const std::vector<int> frames = overlay.FramesDrawn();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](int f) { return f >= 232 && f < 240; }));
}

} // namespace
} // namespace trophytest
