// The HUD's set-up, pause and resume, timer text, collect effect, the
// requests it takes at the end of a frame, and the challenge page's buttons.
#include "support/HudFixture.h"

#include "Core/Application.h"
#include "IO/Audio/SoundManager.h"
#include "packkit/MenuMovieKit.h"
#include "platform/sound/AudioSession.h"
#include "support/CapturedLog.h"

#include <fstream>

namespace {

using hudtest::HudTest;

TEST_F(HudTest, InitHandsTheMovieItsLanguageTimerAndAHomeDPad)
{
    // Init runs once per row, so the checks after the loop see the state left by the second run,
    // with language 5.
    for (const auto& [language, code] : { std::pair<int, const char*>{ 0, "EN" }, { 5, "JP" } }) {
        m_app.m_language = language;
        hud->Init();
        EXPECT_EQ(root("currentLanguage"), code);
    }
    EXPECT_EQ(root("showTimer"), "0");
    EXPECT_EQ(root("timerValue"), "0:00");
    EXPECT_EQ(root("isOS30available"), "0");
    EXPECT_EQ(root("score_title"), "Score");
    EXPECT_EQ(position("mc_vpad"), std::make_pair(95, 235));
    const std::vector<std::string> expected = { "show_timer()",    "push_hiScore()", "replaceVPad()",
                                                "localizedText()", "reset_hud()",    "enableMusicPlayer()" };
    // The whole list is compared, so the order counts too. Init has run twice by now, yet one
    // run's calls are expected, not two.
    EXPECT_EQ(movieCalls(), expected);
    EXPECT_TRUE(hud->IsDPadResetNeeded());
    EXPECT_TRUE(hud->HasLoadedMovie());

    // Init leaves the d-pad reset pending. The first frame carries it out, which shows as a single
    // release with no deflection, and clears the flag.
    runHud();
    advance(1);
    EXPECT_EQ(log.lines, std::vector<std::string>{ "release 0.00 0.00" });
    EXPECT_FALSE(hud->IsDPadResetNeeded());
}

// The shipped game starts no call log: the movie's functions do their work
// and leave no text growing behind them.
TEST_F(HudTest, WithoutTheTestsLogTheMoviesFunctionsWorkAndLogNothing)
{
    VLRenderFX::s_logCalls = false;
    hud->Init();
    // An empty log alone could also mean that no function ran. The timer text, the title and the
    // d-pad's place below show that they did their work.
    EXPECT_EQ(root("calls"), "(none)");
    EXPECT_EQ(root("timerValue"), "0:00");
    EXPECT_EQ(root("score_title"), "Score");
    EXPECT_EQ(position("mc_vpad"), std::make_pair(95, 235));
}

TEST_F(HudTest, TheMusicPlayerIsDisabledWhileOtherAudioPlaysAndUntouchedWithoutTheGameMusic)
{
    // In the last row the game's music is off, so neither music player call is made although other
    // audio plays. The last call is then "reset_hud()", the one that comes just before the music
    // player's in Init's order.
    const struct
    {
        bool gameMusic;
        bool otherAudio;
        const char* call;
    } cases[] = { { true, true, "disableMusicPlayer()" },
                  { true, false, "enableMusicPlayer()" },
                  { false, true, "reset_hud()" } };
    for (const auto& c : cases) {
        Application::s_gameMusicUsed = c.gameMusic;
        platform::AudioSession::SetOtherAudioPlaying(c.otherAudio);
        // The sound manager looks at the audio session here, so this comes after the session is
        // set and before Init.
        m_app.m_soundManager->CheckForOtherAudioPlaying();
        hud->Init();
        EXPECT_EQ(movieCalls().back(), c.call) << c.gameMusic << c.otherAudio;
    }
    // Both settings are static and outlive this test, so they are put back for the tests that run
    // after it in the same process.
    platform::AudioSession::SetOtherAudioPlaying(false);
    Application::s_gameMusicUsed = true;
}

// "Tricks.swf" replaced by the kit's movie; what Init printed.
std::string InitOn(packkit::MenuMovieKit& kit, const std::string& pack, HudMenu& hud)
{
    const std::vector<uint8_t> bytes = kit.finish();
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // whole movie is on disk before Init runs.
    std::ofstream(pack + "_packMac/Tricks.swf", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The capture starts just before Init and is read right after it, so the returned text holds
    // nothing from the later frames.
    testsupport::CaptureLog();
    hud.Init();
    return testsupport::CapturedLog();
}

TEST_F(HudTest, AMovieWithoutAClipIsLoggedOnceAndStillRuns)
{
    packkit::MenuMovieKit kit;
    kit.beginContainer("mc_hud", 0, 0);
    kit.clip("mc_btn_a", { 440, 270, 36, 36 }, { "down" });
    kit.endContainer();
    const std::string printed = InitOn(kit, m_folder.path(), *hud);
    EXPECT_NE(printed.find("no clip \"mc_btn_b\""), std::string::npos) << printed;
    // The first and the last place of the name are the same, so it was printed exactly once.
    EXPECT_EQ(printed.find("mc_btn_b"), printed.rfind("mc_btn_b"));
    runHud();
    // The centre of the only button in this movie: 440 + 36 / 2 = 458 and 270 + 36 / 2 = 288.
    down(458, 288);
    advance(3);
    up(458, 288);
    advance(2);
    EXPECT_EQ(log.only("button 2 0"), std::vector<std::string>{ "button 2 0" });
}

TEST_F(HudTest, ADPadUnderTwoPixelsIsLoggedAndStillFollowsATouch)
{
    packkit::MenuMovieKit kit;
    kit.beginContainer("mc_hud", 0, 0);
    kit.beginContainer("mc_vpad", 95, 235);
    kit.button("btn_dpad", { 0, 0, 1, 1 }, "", "");
    kit.endContainer();
    kit.endContainer();
    kit.loggedFunction("_root", "replaceVPad", 0);
    const std::string printed = InitOn(kit, m_folder.path(), *hud);
    EXPECT_NE(printed.find("\"btn_dpad\" is smaller than 2 pixels"), std::string::npos) << printed;
    // Half the one-pixel width in twips, at 20 twips to the pixel.
    EXPECT_EQ(hud->m_stickRadius, 10);
    runHud();
    down(150, 150);
    advance(1);
    // The sizes count as 1: the centre moves by the touch's offset.
    EXPECT_EQ(root("VPadCoorX"), "96");
    EXPECT_EQ(root("VPadCoorY"), "235");
    EXPECT_TRUE(hud->isTouchingDPad());
    up(150, 150);
    advance(2);
}

TEST_F(HudTest, ResumeMovesATimedTrickPastThePauseButNeverPastNow)
{
    initHud();
    hud->m_timedStart = now();
    // Kept aside because ResumeGame changes the field.
    const int start = hud->m_timedStart;
    hud->PauseGame();
    EXPECT_TRUE(skater().m_hudFlags[ISkater::HUD_GAME_PAUSED]);
    advance(90); // 2970 ms
    hud->ResumeGame();
    // The start moves on by the whole pause, 90 frames of 33 ms, so the paused time does not count
    // towards the trick.
    EXPECT_EQ(hud->m_timedStart, start + 2970);
    EXPECT_FALSE(skater().m_hudFlags[ISkater::HUD_GAME_PAUSED]);

    // A pause of 100 seconds, while the trick's start already stands at the present moment. Adding
    // the whole pause would put the start in the future, so it stops at now.
    hud->m_trickPausedAt = now() - 100000;
    hud->RestartTrickTimer();
    EXPECT_EQ(hud->m_timedStart, now());
}

TEST_F(HudTest, TheTimerShowsMinutesAndSeconds)
{
    initHud();
    // Seconds are padded to two digits and minutes are not: 75 is 1 * 60 + 15. A negative value
    // reads as zero.
    for (const auto& [value, text] : { std::pair<int, const char*>{ 75, "1:15" }, { -1, "0:00" }, { 600, "10:00" } }) {
        hud->setShowTimer(true);
        hud->m_timerValue = value;
        // The new value reaches the movie with the next frame, whose last movie call is the push
        // of the timer.
        advance(1);
        EXPECT_EQ(root("timerValue"), text);
        EXPECT_EQ(movieCalls().back(), "push_timer()");
    }
}

TEST_F(HudTest, ACollectableClicksAndFadesTheScreenWhite)
{
    initHud();
    hud->CollectableFX();
    // No frame runs before this check: the fade is asked for within the call itself.
    EXPECT_EQ(world().m_fades, std::vector<std::string>{ "fade 200 0xFFFFFF 1" });
}

TEST_F(HudTest, ALeftChallengeAndALeaveTutorialRequestAreTakenAtTheNextFrame)
{
    initHud();
    // The log has to be attached before the frame that sends these events, or it would miss them.
    for (int id : { EV_SHOW_SCORE, EV_HIDE_OBJECTIVES, EV_HIDE_CHALLENGE_TRICK_LIST, EV_DEINIT_CHALLENGE_OBJECTIVE })
        m_app.m_eventManager->attach(id, &log);
    // Both requests are pending for the same frame, and that one frame answers both.
    hud->m_exitChallengeRequested = true;
    skater().m_hudFlags[ISkater::HUD_LEAVE_TUTORIAL_REQUEST] = true;
    advance(1);
    EXPECT_EQ(log.only("event"), (std::vector<std::string>{ "event 49", "event 45", "event 36", "event 41" }));
    EXPECT_EQ(skater().m_calls, std::vector<std::string>{ "deinit challenge" });
    EXPECT_TRUE(skater().m_hudFlags[ISkater::HUD_CHALLENGE_STOPPED]);
    EXPECT_EQ(movieCalls().back(), "DisplayLeaveTutorial()");
    // Taking the request swaps one flag for the other: the request is cleared and the prompt is
    // marked as shown.
    EXPECT_FALSE(skater().m_hudFlags[ISkater::HUD_LEAVE_TUTORIAL_REQUEST]);
    EXPECT_TRUE(skater().m_hudFlags[ISkater::HUD_LEAVE_TUTORIAL_SHOWN]);

    advance(1);
    // The log was not cleared, so unchanged counts mean that the second frame sent nothing again.
    EXPECT_EQ(log.only("event").size(), 4u);
    EXPECT_EQ(skater().m_calls.size(), 1u);
}

// Once the tutorial has ended (its last lesson done), its "Skip" prompt
// would offer to leave nothing through the challenge and reward screens.
TEST_F(HudTest, TheLeaveTutorialPromptStaysWhileTheTutorialRunsAndGoesWhenItEnds)
{
    initHud();
    const swfplayer::character& prompt = *hud->movie().Find("mc_leave_tutorial");
    skater().m_hudFlags[ISkater::HUD_TUTORIAL] = true;
    skater().m_hudFlags[ISkater::HUD_LEAVE_TUTORIAL_REQUEST] = true;
    // One frame takes the request, and a second one shows that the prompt is not hidden again
    // while the tutorial runs.
    advance(2);
    EXPECT_TRUE(prompt.get_visible());
    skater().m_hudFlags[ISkater::HUD_TUTORIAL] = false;
    advance(1);
    EXPECT_FALSE(prompt.get_visible());
    EXPECT_FALSE(skater().m_hudFlags[ISkater::HUD_LEAVE_TUTORIAL_SHOWN]);
}

// A challenge's page closes on its Start and on its Back, which asks the
// game for the list again: the list shows alone, not under the page.
TEST_F(HudTest, AChallengesPageClosesOnItsStartAndItsBack)
{
    initHud();
    swfplayer::character& page = *hud->movie().Find("mc_chal_scr2");
    const swfplayer::as_value page_texts[] = { "5,000 points in a minute", "0", "Normal" };
    // The page is opened afresh for each button, since the first round leaves it closed.
    for (const char* button : { "btn_start_chal", "btn_exit2" }) {
        SCOPED_TRACE(button);
        // The last argument is the number of texts in the array and must change with it.
        hud->movie().InvokeASCallback(hud->movie().root_clip, "call_challenge_scr2", page_texts, 3);
        advance(1);
        // Without this, the check after the tap would also pass for a page that never opened.
        ASSERT_TRUE(RenderFX::IsShown(&page));
        tapClip(hud->movie(), button);
        advance(1);
        EXPECT_FALSE(page.get_visible());
    }
}

} // namespace
