// Play and the pause menu: what opening and closing the menu holds still,
// the pause request of an application back from the background, and what
// is updated and drawn in play, under the menu and behind its replay view.

#include "PlayStateFixture.h"

#include "EventManager/Events/EvBalanceInit.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Replay/ReplayManager.h"
#include "support/FakeReplayable.h"
#include "swfplayer/character.h"

namespace playstate {
namespace {

// Loads play with a counting challenge on the fake skater and a participant registered with the
// replay manager, then opens and closes the pause menu, sends pause requests or switches the
// replay view. The counters and the logged calls show what was stopped, what was resumed and that
// a repeated opening or closing has no second effect. For the drawing, one update and one frame
// are run together and the world's calls during them are compared in order.
class CountingChallenge : public Challenge
{
public:
    bool IsCompleted() const override { return false; }
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }

    int pauses = 0;
    int resumes = 0;
};

class PlayStatePauseTest : public PlayStateTest
{
protected:
    void SetUp() override
    {
        PlayStateTest::SetUp();
        skater().m_challenge = &challenge;
        m_app.m_replayManager->Register(&participant);
    }
    void TearDown() override
    {
        // The challenge is taken off the skater before the harness is torn down, so nothing done
        // there reaches it through him.
        skater().m_challenge = nullptr;
        PlayStateTest::TearDown();
    }
    // The world's calls of one update and of one frame's drawing.
    std::vector<std::string> updateAndDraw(GS3DStuff& state)
    {
        // Drops the calls made earlier, such as those of loading, so that the result covers this
        // one update and frame.
        takeWorldCalls();
        update(state);
        state.draw(m_app.m_stateMachine);
        state.Draw2D(m_app.m_stateMachine);
        return takeWorldCalls();
    }

    CountingChallenge challenge;
    testsupport::FakeReplayable participant{ 16, false };
};

TEST_F(PlayStatePauseTest, OpeningHoldsThePlayStillOnceAndClosingLetsItGoOnce)
{
    GS3DStuff& state = enterLoaded();
    ReplayManager& replays = *m_app.m_replayManager;
    replays.SwitchState(ReplayManager::STATE_RECORDING);
    ASSERT_EQ(replays.GetState(), ReplayManager::STATE_RECORDING);
    // With the player marked open, opening the menu has to hide it, which the movie logs as a
    // call.
    state.GetHud()->m_playerOpen = true;
    takeCalls(*state.GetHud());
    view.log.clear();

    // The second opening must change nothing: one hide call, one challenge pause and one status
    // bar entry are expected after both.
    for (int i = 0; i < 2; ++i)
        state.ShowMenu(true);
    EXPECT_TRUE(state.IsMenuShown());
    EXPECT_TRUE(state.IsHudHidden());
    EXPECT_TRUE(m_app.m_inGameMenuShown);
    EXPECT_TRUE(state.GetHud()->IsGamePaused());
    EXPECT_EQ(takeCalls(*state.GetHud(), "hideSPlayer"), std::vector<std::string>{ "hideSPlayer()" });
    EXPECT_TRUE(skater().m_hudFlags[ISkater::HUD_GAME_PAUSED]);
    EXPECT_EQ(replays.GetState(), ReplayManager::STATE_PAUSED);
    EXPECT_EQ(challenge.pauses, 1);
    EXPECT_FALSE(m_app.m_controlManager->IsEnabled());
    EXPECT_EQ(state.GetShownMenu(), state.GetInGameMenu());
    EXPECT_EQ(view.log, std::vector<std::string>{ "status bar 1" });

    for (int i = 0; i < 2; ++i)
        state.ShowMenu(false);
    EXPECT_FALSE(state.IsMenuShown());
    EXPECT_FALSE(state.IsHudHidden());
    EXPECT_FALSE(m_app.m_inGameMenuShown);
    EXPECT_FALSE(state.GetHud()->IsGamePaused());
    EXPECT_FALSE(skater().m_hudFlags[ISkater::HUD_GAME_PAUSED]);
    EXPECT_EQ(replays.GetState(), ReplayManager::STATE_RECORDING);
    EXPECT_EQ(challenge.resumes, 1);
    EXPECT_TRUE(m_app.m_controlManager->IsEnabled());
    EXPECT_EQ(state.GetShownMenu(), state.GetHud());
    // The log was not emptied after the opening, so its entry still stands before the closing's,
    // and the repeated closing adds none.
    EXPECT_EQ(view.log, (std::vector<std::string>{ "status bar 1", "status bar 0" }));
    replays.SwitchState(ReplayManager::STATE_STOPPED);
}

TEST_F(PlayStatePauseTest, APauseRequestOpensTheMenuUnlessSomethingHoldsTheGame)
{
    // Each hold is put in place after loading and before the request. Only the first row, which
    // holds nothing, lets the menu open.
    const struct
    {
        const char* name;
        void (*hold)(FakeSkater& skater, Application& app);
        bool opens;
    } cases[] = {
        { "nothing", [](FakeSkater&, Application&) {}, true },
        { "the HUD's pause", [](FakeSkater&, Application& app) { app.RaiseEvent(EvPauseGame()); }, false },
        { "a challenge dialog", [](FakeSkater& skater, Application&) { skater.m_inChallengeDialog = true; }, false },
        { "a challenge screen",
          [](FakeSkater& skater, Application&) { skater.m_hudFlags[ISkater::HUD_CHALLENGE_SCREEN] = true; }, false },
        { "the buy prompt", [](FakeSkater& skater, Application&) { skater.m_hudFlags[ISkater::HUD_BUY_PROMPT] = true; },
          false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GS3DStuff& state = enterLoaded();
        c.hold(skater(), m_app);
        takeCalls(*state.GetInGameMenu());
        m_app.m_pausedInGame = true;
        // The update that serves the request skips the world even in the rows where the menu stays
        // closed.
        EXPECT_FALSE(has(updateAndDraw(state), "update")) << "the world stood still";
        EXPECT_EQ(state.IsMenuShown(), c.opens);
        EXPECT_EQ(has(takeCalls(*state.GetInGameMenu()), "openIGM()"), c.opens);
        EXPECT_FALSE(m_app.m_pausedInGame) << "the request is spent either way";
        // The fake skater outlives the play state, so his flags would still hold the game in the
        // next case.
        skater().m_inChallengeDialog = false;
        skater().m_hudFlags[ISkater::HUD_CHALLENGE_SCREEN] = skater().m_hudFlags[ISkater::HUD_BUY_PROMPT] = false;
    }
}

TEST_F(PlayStatePauseTest, TheWorldRunsAndShowsInPlayAndBehindTheReplayViewOnly)
{
    GS3DStuff& state = enterLoaded();
    EXPECT_EQ(updateAndDraw(state), (std::vector<std::string>{ "update", "render", "render2d 1" }));

    state.ShowMenu(true);
    EXPECT_EQ(updateAndDraw(state), std::vector<std::string>{ "render2d 0" }) << "the fade under the menu";

    state.GetInGameMenu()->SwitchReplayState(InGameMenu::REPLAY_PLAYBACK);
    // The menu is still open here, yet the world is updated and rendered again. Both 2D passes are
    // drawn, first the one seen under the menu, then the one seen in play.
    EXPECT_EQ(updateAndDraw(state), (std::vector<std::string>{ "update", "render", "render2d 0", "render2d 1" }));
    state.GetInGameMenu()->SwitchReplayState(InGameMenu::REPLAY_NONE);
    state.ShowMenu(false);

    m_app.m_hudPaused = true;
    // The world goes on being updated and rendered while the HUD is frozen; only the 2D pass is
    // left out.
    EXPECT_EQ(updateAndDraw(state), (std::vector<std::string>{ "update", "render" })) << "a frozen HUD has no fade";
    m_app.m_hudPaused = false;
}

TEST_F(PlayStatePauseTest, TheBalanceMeterFollowsTheSkaterWhileItShows)
{
    GS3DStuff& state = enterLoaded();
    swfplayer::character* bar = MovieOf(*state.GetHud()).Find("mc_bar");
    ASSERT_NE(bar, nullptr);
    // The meter must be started by this event before the skater's angle moves the bar.
    m_app.RaiseEvent(EvBalanceInit(2, 1, 2));
    const struct
    {
        float angle;
        int frame;
    } cases[] = { { 0.0f, 50 }, { 0.7853982f, 100 }, { -0.7853982f, 0 }, { 0.39269908f, 75 } };
    // The bar rests at frame 50, and an eighth of a turn either way takes it to an end, 0 or 100.
    // Half that angle, 0.39269908, moves it by 25 frames to 75.
    for (const auto& c : cases) {
        skater().m_balanceAngle = c.angle;
        update(state);
        EXPECT_EQ(bar->get_current_frame(), c.frame) << c.angle;
    }
    m_app.RaiseEvent(EvBalanceDeinit());
    // An angle of 0 would bring a bar that is still fed back to frame 50, so staying at 75 shows
    // that the feeding has ended.
    skater().m_balanceAngle = 0.0f;
    update(state);
    EXPECT_EQ(bar->get_current_frame(), 75) << "no longer fed";
}

} // namespace
} // namespace playstate
