// The HUD's own commands that steer play: the prelude every command runs,
// the moving d-pad, the pause menu, the freezes of the map and of play, the
// bonus and the way out.
#include "HudCommandsFixture.h"

#include "Game/Challenge/HighScoreChallenge.h"
#include "support/FakeReplayable.h"

#include <climits>

namespace {

using playtest::HudCommandsTest;

// Closing the reward screen comes before a command's own work, so a command that has nothing to do
// with rewards is enough to show it. The touched flag is the one thing here that keeps the screen
// open.
TEST_F(HudCommandsTest, EveryCommandClosesARewardScreenNoChallengeButtonHolds)
{
    for (bool touched : { false, true }) {
        skater().SetHudFlag(ISkater::HUD_REWARD_SCREEN, true);
        commands->m_challengeButtonTouched = touched;
        send("VPadMoving", "true");
        EXPECT_EQ(flag(ISkater::HUD_REWARD_SCREEN), touched);
    }
}

TEST_F(HudCommandsTest, TheMovingDPadFollowsATrueArgumentInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        { "TRUE", true }, { "1", false }, { "true", true }, { "", false }, { "truer", false }, { "True", true },
    };
    for (const auto& [argument, enabled] : cases) {
        // The setting starts at the opposite value, so each case passes only if the command wrote
        // it. The whole word has to match: "1" and "truer" both switch the moving pad off.
        commands->m_movingDPadEnabled = !enabled;
        // The command's name is matched in any case as well: the test above sends it with
        // capitals.
        send("vpadmoving", argument);
        EXPECT_EQ(commands->m_movingDPadEnabled, enabled) << argument;
    }
}

TEST_F(HudCommandsTest, ThePauseMenuOpensUnlessADialogOrATapWaitHoldsTheButton)
{
    testsupport::FakeReplayable participant(8, true);
    replays().Register(&participant);
    ASSERT_TRUE(replays().Init(nullptr));
    // Each flag is raised alone and lowered again, which shows that either one is enough to block
    // the menu and that neither is left to block the opening below.
    for (ISkater::HudFlag holding : { ISkater::HUD_TAP_WAIT, ISkater::HUD_CHALLENGE_DIALOG }) {
        skater().SetHudFlag(holding, true);
        send("openIGM");
        skater().SetHudFlag(holding, false);
    }
    EXPECT_TRUE(controller.log.empty());
    EXPECT_TRUE(calls(pauseMenu->movie()).empty());

    // Recording and slow motion are set up first so that both effects of the menu can be seen: the
    // replay pauses and the speed returns to 1.
    replays().SwitchState(ReplayManager::STATE_RECORDING);
    m_app.SetSlowMotion(0.25f);
    send("openIGM");
    EXPECT_EQ(controller.log, std::vector<std::string>{ "menu 1" });
    EXPECT_EQ(calls(pauseMenu->movie()).front(), "openIGM()");
    EXPECT_EQ(replays().GetState(), ReplayManager::STATE_PAUSED);
    EXPECT_FLOAT_EQ(m_app.m_slowMotion, 1.0f);
    EXPECT_TRUE(soundPlaying("mem_sfx_menu_pause_wav"));
}

TEST_F(HudCommandsTest, AFreezeKeepsTheClockAndAThawRestoresItsSpeedAndTheUnlandedCombo)
{
    testsupport::FakeReplayable participant(8, true);
    replays().Register(&participant);
    ASSERT_TRUE(replays().Init(nullptr));
    replays().SwitchState(ReplayManager::STATE_RECORDING);
    HighScoreChallenge challenge(5000, 60000);
    skater().m_challenge = &challenge;
    // A speed other than 1 tells a restored speed from a plain reset.
    engine::os::Timer::setSpeed(0.5f);

    send("freezeGameplay", "true");
    EXPECT_TRUE(commands->m_gamePaused && m_app.m_hudPaused && skaterHeld() && challenge.m_paused);
    // The freeze works through the pause flags of the HUD, the application, the skater's node and
    // the challenge. The clock itself keeps running at its speed.
    EXPECT_FLOAT_EQ(engine::os::Timer::getSpeed(), 0.5f);
    EXPECT_FALSE(commands->AreControlsShown());
    EXPECT_EQ(replays().GetState(), ReplayManager::STATE_PAUSED);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "init_moveList()" });
    EXPECT_TRUE(soundPlaying("mem_sfx_menu_pause_wav"));

    // The speed is changed while play is frozen. The thaw gives 0.5 and not 2, so it restores the
    // value saved at the freeze.
    engine::os::Timer::setSpeed(2.0f);
    // A combo on show but not yet landed has to be put back by the thaw, which accounts for the
    // two movie calls expected below.
    commands->m_comboShown = true;
    commands->m_comboLanded = false;
    send("freezeGameplay", "false");
    EXPECT_FALSE(commands->m_gamePaused || m_app.m_hudPaused || skaterHeld() || challenge.m_paused);
    EXPECT_FLOAT_EQ(engine::os::Timer::getSpeed(), 0.5f);
    EXPECT_TRUE(commands->AreControlsShown());
    EXPECT_EQ(replays().GetState(), ReplayManager::STATE_RECORDING);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{ "push_move()", "landed_trick()" }));
    EXPECT_TRUE(soundPlaying("mem_sfx_menu_depause_wav"));

    // A landed combo is not shown again, so the only movie call left is the one from the freeze.
    // The argument "no" thaws just as "false" does.
    commands->m_comboLanded = true;
    send("freezeGameplay", "true");
    send("freezeGameplay", "no");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "init_moveList()" });
    skater().m_challenge = nullptr;
}

TEST_F(HudCommandsTest, FreezingTheMapClosesTheTrophyBannerAndRemovesATrophySeenLongEnough)
{
    // A trophy counts as seen from 1000 ms on: at 999 it stays in the list to be shown again, at
    // 1000 it is removed.
    const std::pair<int, size_t> cases[] = { { 500, 1 }, { 999, 1 }, { 1000, 0 } };
    for (const auto& [shownMs, left] : cases) {
        m_app.m_unlockedTrophies = { 4 };
        commands->m_trophyBannerShown = true;
        // The banner's start is set back from the present time, so no case has to wait.
        commands->m_trophyBannerTime = int(engine::os::Timer::getRealTime()) - shownMs;
        send("freezeMap", "true");
        EXPECT_EQ(m_app.m_unlockedTrophies.size(), left) << shownMs;
        // The banner is closed in each case, whether or not its trophy is removed.
        EXPECT_EQ(takeEvents(), std::vector<std::string>{ "event 55" });
        send("freezeMap", "false");
    }
    // Play frozen for a panel leaves the banner alone.
    send("freezeGameplay", "true");
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(HudCommandsTest, TheBonusJoinsTheComboOnlyWhenApplied)
{
    commands->m_comboBase = 2000;
    commands->m_bonusScore = 500;
    send("apply_bonus", "false");
    EXPECT_EQ(commands->m_comboBase, 2000);
    send("apply_bonus", "true");
    EXPECT_EQ(commands->m_comboBase, 2500);
    // The bonus is spent once it is applied, so a second command could not add it again.
    EXPECT_EQ(commands->m_bonusScore, 0);
    EXPECT_EQ(root("tempScore"), "2,500");

    // Adding 10 to a score one below the largest int would overflow, so the sum stops at INT_MAX.
    commands->m_comboBase = INT_MAX - 1;
    commands->m_bonusScore = 10;
    send("apply_bonus", "true");
    EXPECT_EQ(commands->m_comboBase, INT_MAX);
}

TEST_F(HudCommandsTest, LeavingTheGameRestoresTheClockAndAsksForTheMainMenu)
{
    testsupport::FakeReplayable participant(8, true);
    replays().Register(&participant);
    ASSERT_TRUE(replays().Init(nullptr));
    replays().SwitchState(ReplayManager::STATE_RECORDING);
    // The game is left from a pause, with the replay paused and the clock at zero. Both outlast
    // the play state unless the command undoes them.
    replays().Pause();
    engine::os::Timer::setSpeed(0.0f);
    send("exitgame");
    EXPECT_FLOAT_EQ(engine::os::Timer::getSpeed(), 1.0f);
    EXPECT_EQ(replays().GetState(), ReplayManager::STATE_RECORDING);
    EXPECT_EQ(controller.log, std::vector<std::string>{ "main menu" });

    send("buy_now");
    EXPECT_EQ(view.storeOpenings, 1);
}

} // namespace
