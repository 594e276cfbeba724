// The HUD's commands of the challenge screens and the tutorial: leaving
// the list or a challenge's page, picking and starting a challenge, a
// lesson's rows, and opening, skipping and leaving the tutorial.
#include "HudCommandsFixture.h"

#include "CareerLayout.h"

#include "Game/Challenge/TutorialChallenge.h"

namespace {

// A suite of its own: every case starts the application.
class HudChallengeCommandsTest : public playtest::HudCommandsTest
{
};

// No challenge is selected when the command arrives, and that is what makes this exit leave the
// whole screen. With one selected, the same command only steps back to the list, as the next test
// shows.
TEST_F(HudChallengeCommandsTest, ExitFromTheListReturnsToFreePlay)
{
    // The controls start hidden and the screen flag raised, so the last two checks pass only if
    // the command itself changed both.
    commands->ShowControls(false);
    skater().SetHudFlag(ISkater::HUD_CHALLENGE_SCREEN, true);
    send("exit");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{ "hide_chal_scr1()", "exit_challenge_screen()" }));
    EXPECT_EQ(takeSkaterCalls(),
              (std::vector<std::string>{ "reset challenge", "reset camera", "automat Player.graphml" }));
    EXPECT_EQ(world().m_calls, (std::vector<std::string>{ "camera anim ", "npc npc_fx_reapare once 200 1" }));
    // Event 49 brings the scoreboard back. The fixture listens to four event ids only, so an event
    // outside those would not appear in this list.
    EXPECT_EQ(takeEvents(), std::vector<std::string>{ "event 49" });
    EXPECT_TRUE(commands->AreControlsShown());
    EXPECT_FALSE(flag(ISkater::HUD_CHALLENGE_SCREEN));
}

TEST_F(HudChallengeCommandsTest, ExitFromAChallengesPageAndExitScreen2GoBackToTheList)
{
    // Each pass selects challenge 2 again because the pass before it cleared the selection to -1.
    // The take calls empty their records, so the second command is judged on its own calls.
    for (const char* command : { "exit", "exitScreen2" }) {
        skater().SelectChallenge(2);
        send(command);
        EXPECT_EQ(skater().GetSelectedChallenge(), -1) << command;
        EXPECT_EQ(takeSkaterCalls(),
                  (std::vector<std::string>{ "reset challenge", "automat PlayerStartChallenge.graphml" }));
        // Event 50 hides the scoreboard, the reverse of event 49 on the way out to free play: the
        // list is still a challenge screen.
        EXPECT_EQ(takeEvents(), std::vector<std::string>{ "event 50" });
        EXPECT_TRUE(takeCalls().empty());
    }
}

// The touched flag lasts for one command. That command closes the reward screen, freezes play,
// clears the flag and stops there, so its usual work is not done.
TEST_F(HudChallengeCommandsTest, ATouchedChallengeButtonMakesExitAndASelectionOnlyCloseTheRewardScreen)
{
    for (const char* command : { "exit", "chal_selected" }) {
        // The command flips these three values, so each pass has to set them again.
        skater().SetHudFlag(ISkater::HUD_REWARD_SCREEN, true);
        skater().SetHudFlag(ISkater::HUD_GAMEPLAY_FROZEN, false);
        commands->m_challengeButtonTouched = true;
        // Offer 3 is one a selection would normally accept, so the -1 checked below shows that the
        // choice was dropped and not refused for its range.
        send(command, "3");
        EXPECT_FALSE(flag(ISkater::HUD_REWARD_SCREEN)) << command;
        EXPECT_TRUE(flag(ISkater::HUD_GAMEPLAY_FROZEN));
        EXPECT_FALSE(commands->m_challengeButtonTouched);
        EXPECT_EQ(skater().GetSelectedChallenge(), -1);
        EXPECT_TRUE(takeCalls().empty());
        EXPECT_TRUE(takeSkaterCalls().empty());
        EXPECT_TRUE(takeEvents().empty());
    }
}

TEST_F(HudChallengeCommandsTest, ASelectionTakesTheOfferTheSkaterHasAndRefusesAnyOther)
{
    // The rows run in order on one skater, so a refused row must leave the selection of the row
    // before it. "4" and "-2" keep the 0 chosen by the second row. "abc" reads as 0 and is
    // accepted, and the number too large for an int is refused.
    const struct
    {
        const char* argument;
        int selected;
        bool hidden;
    } cases[] = {
        { "3", 3, true },   { "0", 0, true },   { "4", 0, false },
        { "-2", 0, false }, { "abc", 0, true }, { "99999999999", 0, false },
    };
    for (const auto& c : cases) {
        send("chal_selected", c.argument);
        EXPECT_EQ(skater().GetSelectedChallenge(), c.selected) << c.argument;
        // The list is hidden only for an accepted offer. For "abc" this is the telling check,
        // since the selection was 0 already.
        EXPECT_EQ(takeCalls(), c.hidden ? std::vector<std::string>{ "hide_chal_scr1()" } : std::vector<std::string>{})
            << c.argument;
    }
}

TEST_F(HudChallengeCommandsTest, StartingAChallengeRespawnsTheSkaterWithControlsAndTheNpc)
{
    // Both values start opposite to what is expected at the end, so a start that forgot either of
    // them would fail.
    commands->ShowControls(false);
    skater().SetHudFlag(ISkater::HUD_CHALLENGE_SCREEN, true);
    send("start_challenge");
    // The lists are compared in order: the challenge has to be started before the skater is
    // respawned for it.
    EXPECT_EQ(takeSkaterCalls(), (std::vector<std::string>{ "start challenge", "challenge respawn 0" }));
    EXPECT_EQ(world().m_calls, std::vector<std::string>{ "npc npc_fx_reapare once 200 1" });
    EXPECT_TRUE(commands->AreControlsShown());
    EXPECT_FALSE(flag(ISkater::HUD_CHALLENGE_SCREEN));
}

TEST_F(HudChallengeCommandsTest, ALessonsRowShowsItsControlsUntilDoneAndOtherRowsAreIgnored)
{
    // A row outside 1 to 5 ("x" reads as 0) is named as it is ignored.
    const std::pair<const char*, const char*> rows[] = {
        { "2", nullptr }, { "0", "0" }, { "6", "6" }, { "-1", "-1" }, { "x", "0" }
    };
    // The error output is compared whole, so a valid row must print nothing and an ignored one
    // must print exactly one line with the number as it was read.
    const auto sendRow = [this](const std::pair<const char*, const char*>& row) {
        const std::string logged = testsupport::PrintedBy([&] { send("switch_moveList", row.first); }).err;
        EXPECT_EQ(logged,
                  row.second ? std::string("ERROR: HUD trick list has no row ") + row.second + "; ignored\n" : "")
            << row.first;
    };
    TutorialChallenge lesson(41);
    // Without a lesson even row 2 asks nothing of the skater, while the rows out of range are
    // still reported. The range check therefore does not depend on a lesson being there.
    for (const auto& row : rows)
        sendRow(row);
    EXPECT_TRUE(takeSkaterCalls().empty());

    skater().m_challenge = &lesson;
    // The ignored rows go first and the valid one last, so the single call expected below also
    // shows that none of the others got through.
    for (int i : { 1, 2, 4, 0 })
        sendRow(rows[i]);
    EXPECT_EQ(takeSkaterCalls(), std::vector<std::string>{ "trick desc 2" });
    // The lesson is a local object and the skater keeps a plain pointer to it, which must be
    // cleared before the fixture's teardown runs.
    skater().m_challenge = nullptr;
}

TEST_F(HudChallengeCommandsTest, TheTutorialOpensOnItsBoxUnlessTheScreenFades)
{
    skater().SetHudFlag(ISkater::HUD_BUY_PROMPT, true);
    // During a fade the command still holds the skater, but it opens no box: the tap wait stays
    // down and the skater is asked nothing.
    world().m_fading = true;
    send("freezeTut", "true");
    EXPECT_TRUE(skaterHeld());
    EXPECT_FALSE(flag(ISkater::HUD_TAP_WAIT));
    EXPECT_TRUE(takeSkaterCalls().empty());

    world().m_fading = false;
    send("freezeTut", "false");
    EXPECT_FALSE(skaterHeld());
    EXPECT_FALSE(flag(ISkater::HUD_TAP_WAIT));

    // The trick list is marked as shown so that its closing can be seen, both in this flag and in
    // the movie's last call.
    commands->m_trickListShown = true;
    send("freezeTut", "true");
    EXPECT_TRUE(skaterHeld() && flag(ISkater::HUD_TAP_WAIT) && flag(ISkater::HUD_GAME_PAUSED));
    EXPECT_FALSE(flag(ISkater::HUD_BUY_PROMPT));
    EXPECT_TRUE(commands->m_gamePaused);
    EXPECT_FALSE(commands->m_trickListShown);
    EXPECT_EQ(takeSkaterCalls(), (std::vector<std::string>{ "first tutorial box", "reset for tutorial" }));
    // The movie's calls have not been taken since the test began, so those of the two earlier
    // commands may come first and only the last one is checked.
    EXPECT_EQ(takeCalls().back(), "exit_chal_tricklist()");
    EXPECT_TRUE(soundPlaying("mem_sfx_tutorial_in_wav"));
}

TEST_F(HudChallengeCommandsTest, LeavingTheTutorialShowsTheScoreboardUnlessAResultWaits)
{
    send("exitTutorial", "true");
    // The calls of both commands are taken together below, so the lists also fix their order.
    send("skip");
    EXPECT_EQ(takeSkaterCalls(), (std::vector<std::string>{ "leave tutorial 1", "skip tutorial" }));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{ "show_scoreboard()", "push_score()" }));

    // A waiting result keeps the scoreboard away, yet the skater is still told to leave. The
    // argument "no" reaches it as 0, where "true" gave 1.
    skater().SetHudFlag(ISkater::HUD_CHALLENGE_RESULT, true);
    send("exitTutorial", "no");
    EXPECT_EQ(takeSkaterCalls(), std::vector<std::string>{ "leave tutorial 0" });
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(HudChallengeCommandsTest, ALeftChallengeEndsAtTheNextFrame)
{
    send("exitChallenge", "false");
    // A frame is run before looking, so a request that was merely put off would show up here too.
    advance(1);
    EXPECT_TRUE(takeSkaterCalls().empty());
    // The argument is matched in any case, as "TRUE" shows.
    send("exitChallenge", "TRUE");
    advance(1);
    EXPECT_EQ(takeSkaterCalls(), std::vector<std::string>{ "deinit challenge" });
    EXPECT_TRUE(flag(ISkater::HUD_CHALLENGE_STOPPED));
}

TEST_F(HudChallengeCommandsTest, TheMoviesPromptLeavesTheTutorialAndItsButtonLeavesAChallenge)
{
    // The boxes come from the layout's own constants, so the taps follow a button that is moved
    // there.
    const auto tapCentre = [this](const career_layout::Box& box) {
        tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    // The prompt is the tutorial's: it is asked for, and stays, while it runs.
    skater().SetHudFlag(ISkater::HUD_TUTORIAL, true);
    // The flag is only a request. The prompt appears when the next frame reads it, hence the
    // advance before the check.
    skater().SetHudFlag(ISkater::HUD_LEAVE_TUTORIAL_REQUEST, true);
    advance(1);
    swfplayer::character* prompt = hud->movie().Find("mc_leave_tutorial");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->get_visible());
    tapCentre(career_layout::kLeaveTutorialButton);
    EXPECT_EQ(takeSkaterCalls(), std::vector<std::string>{ "leave tutorial 1" });
    EXPECT_FALSE(prompt->get_visible());

    // The exit button belongs to the challenge's trick list, so the list is opened before the tap,
    // and closing it hides the button again.
    commands->CallFlashFunction("init_chal_tricklist");
    tapCentre(career_layout::kExitButton);
    EXPECT_EQ(takeSkaterCalls(), std::vector<std::string>{ "deinit challenge" });
    commands->CallFlashFunction("exit_chal_tricklist");
    EXPECT_FALSE(hud->movie().Find("btn_exit_challenge")->get_visible());
}

} // namespace
