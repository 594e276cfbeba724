// The game's events as the play state turns them into HUD, world and skater
// calls, one row an event; and the NPC dialog, whose text outlives its
// raiser's.

#include "PlayStateFixture.h"

#include "EventManager/Events/EvBalanceInit.h"
#include "EventManager/Events/EvCreateChallengeObjective.h"
#include "EventManager/Events/EvInitChallengeControls.h"
#include "EventManager/Events/EvRemoveChallengeTrickList.h"
#include "EventManager/Events/EvShowChallenge.h"
#include "EventManager/Events/EvShowChallengeDesc.h"
#include "EventManager/Events/EvShowChallengeTrickList.h"
#include "EventManager/Events/EvShowDialog.h"
#include "EventManager/Events/EvShowTutorialText.h"
#include "EventManager/Events/EvShowUnlockedItem.h"
#include "EventManager/Events/EvShowUnlockedTrophy.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvTimer.h"
#include "EventManager/Events/EvTrickCompleted.h"
#include "EventManager/Events/EvTrickDone.h"
#include "EventManager/Events/EvTrickMultBonus.h"
#include "EventManager/Events/EvUpdateChallengeMove.h"
#include "Game/Challenge/Challenge.h"
#include "support/CapturedLog.h"

#include <cstring>
#include <functional>

namespace playstate {
namespace {

// A challenge with a known objective text, so that the rows about objectives have something to
// show. It never counts as completed.
class ObjectiveChallenge : public Challenge
{
public:
    // The size given to snprintf bounds the copy and keeps the text terminated whatever its
    // length.
    ObjectiveChallenge() { std::snprintf(m_objective, sizeof m_objective, "%s", "5000 points"); }
    bool IsCompleted() const override { return false; }
};

class PlayStateEventsTest : public PlayStateTest
{
protected:
    // Puts the logged calls into one string, each closed by a semicolon, so that a single search
    // can look for a part of any of them. No calls give an empty string, in which no expected part
    // is found.
    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + ";";
        return all;
    }
};

// The array must have kEventMoveCount entries, and a list with fewer moves is filled up with empty
// names. The HUD leaves those out: the movie is expected to receive only "Ollie,Kickflip".
const char* const kMoves[kEventMoveCount] = { "Ollie", "Kickflip", "", "", "" };
// These four arrays run in parallel, one entry for each challenge on offer. They are at namespace
// scope, so the lambdas in the table can use them without capturing anything.
const int kNames[4] = { 1, 2, 3, 4 };
const int kLevels[4] = { 0, 1, 2, 0 };
const bool kDone[4] = { true, false, false, false };
const int kKinds[4] = { 0, 0, 0, 0 };

using Strings = std::vector<std::string>;

// One play state serves the whole table, so the rows build on each other and their order matters.
// A failure in one row does not end the loop, and the trace names the event it came from.
TEST_F(PlayStateEventsTest, EachEventReachesItsHudWorldAndSkaterCalls)
{
    GS3DStuff& state = enterLoaded();
    ObjectiveChallenge challenge;
    // The skater holds what some events do not carry themselves. The objective and the alert text
    // are read from here when rows 43 and 46 ask for a refresh.
    skater().m_challenge = &challenge;
    skater().m_challengeTextId = 5;
    skater().m_alertText = "Back to the challenge area";
    HudMenu& hud = *state.GetHud();
    // Loading may have logged calls of its own. They are dropped here so that the first row sees
    // only what its event caused.
    takeCalls(hud);
    takeWorldCalls();

    // Several rows need an earlier one. Event 37 carries no moves and can only repeat the list
    // that 34 brought, which is why 37 stands before 35 and 36. The page events 29 and 30 turn the
    // dialog opened by 28, and 68 resumes what 67 paused.
    const struct
    {
        int id;
        // Each event has a type of its own, so a row keeps a function that builds and raises it.
        // The event is a temporary and is gone when the function returns, so whatever is shown
        // later has to have been copied.
        std::function<void(Application&)> raise;
        const char* hudCall; // a part of the HUD's logged calls; null: none to see
        Strings world;
        Strings skaterCalls;
    } rows[] = {
        { 14, [](Application& a) { a.RaiseEvent(EvTrickDone(1, 100, false)); }, "push_move()", {}, {} },
        { 15, [](Application& a) { a.RaiseEvent(EvTrickMultBonus(2.0f, 0.0f)); }, "bonus()", {}, {} },
        { 19, [](Application& a) { a.RaiseEvent(EvTrickPause()); }, nullptr, {}, {} },
        { 21, [](Application& a) { a.RaiseEvent(EvTrickResume()); }, nullptr, {}, {} },
        { 16, [](Application& a) { a.RaiseEvent(EvTimedTrickFinish()); }, "push_score()", {}, {} },
        { 17, [](Application& a) { a.RaiseEvent(EvTrickCompleted(0)); }, "landed_trick()", {}, {} },
        { 18, [](Application& a) { a.RaiseEvent(EvTrickBail()); }, "bail()", {}, {} },
        { 20, [](Application& a) { a.RaiseEvent(EvTrickResetScore()); }, "push_hiScore()", {}, {} },
        { 22, [](Application& a) { a.RaiseEvent(EvBalanceInit(2, 1, 2)); }, "f_show_balance()", {}, {} },
        { 23, [](Application& a) { a.RaiseEvent(EvBalanceDeinit()); }, "f_hide_balance()", {}, {} },
        { 24,
          [](Application& a) { a.RaiseEvent(EvSignal<EV_SHOW_CHALLENGE_BUTTON>()); },
          "display_btn_challenge()",
          { "npc npc_fx_disapare once 200 1", "cheering 1" },
          { "stop player" } },
        { 25,
          [](Application& a) { a.RaiseEvent(EvHideChallengeButton()); },
          "hide_btn_challenge()",
          { "cheering 0" },
          {} },
        { 26, [](Application& a) { a.RaiseEvent(EvShowDialogHud()); }, "display_dialog_hud()", { "cutscene 1" }, {} },
        { 27,
          [](Application& a) { a.RaiseEvent(EvHideDialogHud()); },
          "hide_dialog_hud()",
          { "cutscene 0", "talking 0" },
          {} },
        { 28,
          [](Application& a) { a.RaiseEvent(EvShowDialog(-1, 1, "Hello")); },
          "display_dialog()",
          { "talking 1" },
          {} },
        { 29, [](Application& a) { a.RaiseEvent(EvShowPrevPage()); }, "display_dialog()", {}, {} },
        { 30, [](Application& a) { a.RaiseEvent(EvShowNextPage()); }, "display_dialog()", {}, {} },
        { 31, [](Application& a) { a.RaiseEvent(EvShowGetPages()); }, nullptr, {}, { "pages 0 0" } },
        { 32,
          [](Application& a) { a.RaiseEvent(EvShowChallenge(7, kNames, kLevels, kDone, kKinds)); },
          "call_challenge_scr1(",
          {},
          {} },
        { 33,
          [](Application& a) { a.RaiseEvent(EvShowChallengeDesc(3, "Score big", 1)); },
          "call_challenge_scr2(",
          {},
          {} },
        { 34,
          [](Application& a) { a.RaiseEvent(EvShowChallengeTrickList(kMoves, false)); },
          "create_tricklist(Ollie,Kickflip)",
          {},
          {} },
        { 37,
          [](Application& a) { a.RaiseEvent(EvRefreshChallengeTrickList()); },
          "create_tricklist(Ollie,Kickflip)",
          {},
          {} },
        { 35,
          [](Application& a) { a.RaiseEvent(EvRemoveChallengeTrickList(1, kMoves, false, false)); },
          "move_done_tricklist(1)",
          {},
          {} },
        { 36, [](Application& a) { a.RaiseEvent(EvHideChallengeTrickList()); }, "exit_chal_tricklist()", {}, {} },
        { 38,
          [](Application& a) { a.RaiseEvent(EvInitChallengeControls(1, "a", "b", "c")); },
          "switch_controls(",
          {},
          {} },
        { 39, [](Application& a) { a.RaiseEvent(EvUpdateChallengeMove(1, "Ollie")); }, "switch_move(1,Ollie)", {}, {} },
        { 40, [](Application& a) { a.RaiseEvent(EvInitChallengeObjective()); }, "init_chal_objectives()", {}, {} },
        { 42,
          [](Application& a) { a.RaiseEvent(EvCreateChallengeObjective("Grind", "rail", "0/3")); },
          "create_chal_objective(Grind,rail,0/3)",
          {},
          {} },
        { 41, [](Application& a) { a.RaiseEvent(EvDeinitChallengeObjective()); }, "exit_chal_objectives()", {}, {} },
        { 43, [](Application& a) { a.RaiseEvent(EvSignal<EV_REFRESH_OBJECTIVES>()); }, nullptr, {}, {} },
        { 44,
          [](Application& a) { a.RaiseEvent(EvSignal<EV_SHOW_OBJECTIVES>()); },
          "f_display_objective_txt()",
          {},
          {} },
        { 45, [](Application& a) { a.RaiseEvent(EvHideObjectives()); }, nullptr, {}, {} },
        { 46, [](Application& a) { a.RaiseEvent(EvUpdateAlert()); }, nullptr, {}, {} },
        { 47, [](Application& a) { a.RaiseEvent(EvShowAlert()); }, "display_alert()", {}, {} },
        { 48, [](Application& a) { a.RaiseEvent(EvHideAlert()); }, "hide_alert()", {}, {} },
        { 49, [](Application& a) { a.RaiseEvent(EvShowScore()); }, "show_scoreboard()", {}, {} },
        { 50, [](Application& a) { a.RaiseEvent(EvHideScore()); }, "hide_scoreboard()", {}, {} },
        { 51, [](Application& a) { a.RaiseEvent(EvBuyNow()); }, "buy_now()", {}, {} },
        { 52, [](Application& a) { a.RaiseEvent(EvShowUnlockedItem(-1, 1)); }, "show_unlocked(", {}, {} },
        { 53, [](Application& a) { a.RaiseEvent(EvHideUnlockedItem()); }, "hide_unlocked()", {}, {} },
        { 54, [](Application& a) { a.RaiseEvent(EvShowUnlockedTrophy(3)); }, "show_trophy(", {}, {} },
        { 55, [](Application& a) { a.RaiseEvent(EvHideUnlockedTrophy()); }, "hide_trophy()", {}, {} },
        { 56, [](Application& a) { a.RaiseEvent(EvTimer(75)); }, "show_timer()", {}, {} },
        { 57, [](Application& a) { a.RaiseEvent(EvHideTimer()); }, "show_timer()", {}, {} },
        { 58, [](Application& a) { a.RaiseEvent(EvHideControls()); }, "replaceVPad()", {}, {} },
        { 59, [](Application& a) { a.RaiseEvent(EvShowTutorialHud()); }, nullptr, {}, {} },
        { 60,
          [](Application& a) { a.RaiseEvent(EvShowTutorialText(2, -1, "Title", -1, nullptr, 0, false, false)); },
          "display_new_tutorial(2)",
          {},
          {} },
        { 61, [](Application& a) { a.RaiseEvent(EvHideTutorialHud()); }, "hide_new_tutorial()", {}, {} },
        { 62, [](Application& a) { a.RaiseEvent(EvReduceTutorialHud()); }, "reduce_new_tutorial()", {}, {} },
        { 63, [](Application& a) { a.RaiseEvent(EvShowSkipTutorial()); }, "show_skip()", {}, {} },
        { 64, [](Application& a) { a.RaiseEvent(EvHideSkipTutorial()); }, "hide_skip()", {}, {} },
        { 65, [](Application& a) { a.RaiseEvent(EvShowMapIcon()); }, "desactivateTutorial()", {}, {} },
        { 66, [](Application& a) { a.RaiseEvent(EvHideMapIcon()); }, "activateTutorial()", {}, {} },
        { 67, [](Application& a) { a.RaiseEvent(EvPauseGame()); }, nullptr, {}, {} },
        { 68, [](Application& a) { a.RaiseEvent(EvResumeGame()); }, nullptr, {}, {} },
    };
    // The three records are judged with different strictness. The HUD's calls are searched for one
    // part, so further calls are allowed, while the world's and the skater's lists must match
    // exactly.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // The skater's calls are cleared before the event is raised, since they are read below
        // without being taken.
        skater().m_calls.clear();
        row.raise(m_app);
        const std::string calls = joined(takeCalls(hud));
        // A row without an expected call makes no claim about the movie. Some of those rows are
        // checked by their state in the switch below.
        if (row.hudCall) {
            EXPECT_NE(calls.find(row.hudCall), std::string::npos) << calls;
        }
        // For most rows the expected list is empty, so this also catches an event that reaches the
        // world when it should stay within the HUD.
        EXPECT_EQ(takeWorldCalls(), row.world);
        EXPECT_EQ(skater().m_calls, row.skaterCalls);
        // These events change a flag or a text that the table has no column for. Row 43, for
        // instance, is expected to log no call, but it puts "5000 points" into the movie's
        // objective line.
        switch (row.id) {
        case 26:
            EXPECT_TRUE(m_app.m_dialogHudShown);
            break;
        case 27:
            EXPECT_FALSE(m_app.m_dialogHudShown);
            break;
        case 43:
            EXPECT_EQ(root(hud, "txt_objective"), "5000 points");
            break;
        case 46:
            EXPECT_EQ(root(hud, "alert_txt"), "Back to the challenge area");
            break;
        case 59:
            EXPECT_EQ(root(hud, "tutActive"), "true");
            break;
        case 67:
            // A pause is kept in two places, the HUD's own state and the skater's flag. They have
            // to change together, on the pause as well as on the resume.
            EXPECT_TRUE(hud.IsGamePaused());
            EXPECT_TRUE(skater().m_hudFlags[ISkater::HUD_GAME_PAUSED]);
            break;
        case 68:
            EXPECT_FALSE(hud.IsGamePaused());
            EXPECT_FALSE(skater().m_hudFlags[ISkater::HUD_GAME_PAUSED]);
            break;
        default:
            break;
        }
    }
    // The challenge is a local object, so the skater must not keep its pointer beyond this test.
    skater().m_challenge = nullptr;
}

// The dialog is shown page by page, long after the event that brought its text. The test destroys
// the raiser's text between two pages and expects the later ones to be intact.
TEST_F(PlayStateEventsTest, TheDialogKeepsItsOwnCopyOfTheRaisersText)
{
    GS3DStuff& state = enterLoaded();
    HudMenu& hud = *state.GetHud();
    std::string text;
    // Sixty numbered words make 410 characters, more than one page holds. The numbers make it
    // possible to tell which part of the text a page shows.
    for (int i = 0; i < 60; ++i)
        text += "word" + std::to_string(i) + " ";
    // A writable copy stands for the raiser's buffer, while the string above keeps the original
    // for comparison. The terminator is added by hand because the event takes a plain C string.
    std::vector<char> raisers(text.begin(), text.end());
    raisers.push_back('\0');
    m_app.RaiseEvent(EvShowDialog(-1, 0, raisers.data()));
    const std::string first = root(hud, "dialog_txt");
    // The first page must begin with the first word. This is an assertion because the later checks
    // mean nothing if no page was shown.
    ASSERT_EQ(first.compare(0, 6, "word0 "), 0) << first;
    m_app.RaiseEvent(EvShowGetPages());
    // The first number stands for a previous page and the second for a next one, so "0 1" also
    // proves that the text was split.
    EXPECT_EQ(skater().m_calls.back(), "pages 0 1") << "a next page, no previous";

    // The buffer is overwritten up to its terminator, so it stays a valid string. A dialog still
    // reading from it would then show a page of X.
    std::memset(raisers.data(), 'X', raisers.size() - 1);
    m_app.RaiseEvent(EvShowNextPage());
    const std::string second = root(hud, "dialog_txt");
    EXPECT_EQ(second.find('X'), std::string::npos) << second;
    // The first eight characters of the page must occur in the original text. Together with the
    // check for X above, this shows that the page was cut from an intact copy.
    EXPECT_NE(text.find(second.substr(0, 8)), std::string::npos) << second;
    // Without this check, a dialog that had stayed on its first page would pass the two above.
    EXPECT_NE(second.compare(0, 6, "word0 "), 0) << "the next page";
    m_app.RaiseEvent(EvShowPrevPage());
    // Going back must give exactly the first page again, although by now the raiser's buffer holds
    // nothing of it.
    EXPECT_EQ(root(hud, "dialog_txt"), first);
}

TEST_F(PlayStateEventsTest, EventsBeforeTheHudAndBadListsChangeNothing)
{
    // The state is entered but not yet loaded, so there is no HUD for the events to reach.
    GS3DStuff& state = enter();
    m_app.RaiseEvent(EvShowScore());
    // Once loaded, this event stops the player, as row 24 of the table shows. Here the skater must
    // not be asked anything, so the event is dropped as a whole and not just its HUD part.
    m_app.RaiseEvent(EvSignal<EV_SHOW_CHALLENGE_BUTTON>());
    EXPECT_TRUE(skater().m_calls.empty());
    // Loading goes on step by step until the state is ready. The limit keeps a load that never
    // finishes from hanging the test.
    for (int i = 0; i < kMaxSteps && !state.IsReady(); ++i)
        update(state);
    // Calls made while loading are dropped, so that the last check sees only what the bad list
    // caused.
    takeCalls(*state.GetHud());
    // The capture has to begin before the event is raised, or the message would be missed.
    testsupport::CaptureLog();
    // One missing list is enough to refuse the event, even though the other three are given. The
    // refusal is logged and the movie's challenge screen is not called.
    m_app.RaiseEvent(EvShowChallenge(7, kNames, nullptr, kDone, kKinds));
    EXPECT_NE(testsupport::CapturedLog().find("without its lists"), std::string::npos);
    EXPECT_TRUE(takeCalls(*state.GetHud(), "call_challenge_scr1").empty());
}

} // namespace
} // namespace playstate
