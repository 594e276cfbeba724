// The challenge screens, the trick list, objectives, alerts, the tutorial
// panels and the dialog's portraits: what the movie is called with.
#include "DisplaysFixture.h"

#include "Game/Challenge/TutorialChallenge.h"
#include "Game/World/World.h"
#include "support/StreamCapture.h"

#include <cstring>

namespace {

using hudtest::DisplaysTest;

// A text id holds one number above bit 16 and another below it, so kName is 3 * 65536 + 5 =
// 196613. The expected calls show what each resolves to: kTitle gives "5,000 points in a minute"
// and kName gives "Challenge 2: score as much as you can".
constexpr int kTitle = (3 << 16) | 0;
constexpr int kName = (3 << 16) | 5;

// Each shown challenge adds three arguments after the title: its name, its level word and its done
// flag. A name id of 0 adds nothing, so the first case, with two names, ends after "med,true".
TEST_F(DisplaysTest, TheChallengeListPassesTheShownChallengesAndTheirLevelWords)
{
    const struct
    {
        int nameIds[4];
        // Kind 6 is the restricted one here. In career mode without the flag its level word
        // becomes "disabled"; with the flag, or in free ride, it reads "easy" like kind 0.
        int kinds[4];
        int gameMode;
        bool available;
        const char* expected;
    } cases[] = {
        { { kName, kName, 0, 0 },
          { 0, 0, 0, 0 },
          World::MODE_CAREER,
          false,
          "call_challenge_scr1(5,000 points in a minute,Challenge 2: score as much as you can,easy,"
          "false,Challenge 2: score as much as you can,med,true)" },
        { { kName, 0, 0, 0 },
          { 6, 0, 0, 0 },
          World::MODE_CAREER,
          false,
          "call_challenge_scr1(5,000 points in a minute,Challenge 2: score as much as you can,"
          "disabled,false)" },
        { { kName, 0, 0, 0 },
          { 6, 0, 0, 0 },
          World::MODE_CAREER,
          true,
          "call_challenge_scr1(5,000 points in a minute,Challenge 2: score as much as you can,easy,"
          "false)" },
        { { kName, 0, 0, 0 },
          { 6, 0, 0, 0 },
          World::MODE_FREE_RIDE,
          false,
          "call_challenge_scr1(5,000 points in a minute,Challenge 2: score as much as you can,easy,"
          "false)" },
    };
    // The last level lies outside 0 to 2 on purpose. Only the four-name call further down reaches
    // it, where it reads "hard" just as 2 does.
    const int levels[4] = { 0, 1, 2, 7 };
    const bool done[4] = { false, true, false, true };
    for (const auto& c : cases) {
        // The mode lives in the World singleton and the flag on the skater, so each case sets both
        // before the call rather than relying on what the previous case left.
        World::GetInstance().m_gameMode = c.gameMode;
        skater().SetHudFlag(ISkater::HUD_RESTRICTED_KIND_AVAILABLE, c.available);
        display->ShowChallenge(kTitle, c.nameIds, levels, done, c.kinds);
        const std::vector<std::string> expected = { c.expected, "init_moveList()" };
        EXPECT_EQ(takeCalls(), expected);
        EXPECT_FALSE(display->controlsShown());
    }
    // The last case leaves the singleton in free ride; career is put back before the remaining
    // checks.
    World::GetInstance().m_gameMode = World::MODE_CAREER;

    const int fourNames[4] = { kName, kName, kName, kName };
    const int kinds[4] = {};
    display->ShowChallenge(kTitle, fourNames, levels, done, kinds);
    const std::string all = takeCalls().front();
    // Rows three and four are the new ones here, so matching the tail is enough: levels 2 and 7
    // both give "hard", with done flags false and true.
    EXPECT_NE(all.find(",hard,false,Challenge 2: score as much as you can,hard,true)"), std::string::npos) << all;
    // A null name list is refused before anything reaches the movie: one error line, and not even
    // the init_moveList() that follows a shown list.
    EXPECT_EQ(testsupport::PrintedBy([&] { display->ShowChallenge(kTitle, nullptr, levels, done, kinds); }).err,
              "ERROR: HUD challenge list without its challenges; not shown\n");
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(DisplaysTest, AChallengePageIsLabelledByItsLevel)
{
    // Level 5 falls back to "Normal", the word for 0. The challenge list treats an outsized level
    // the other way and calls it "hard", so the two mappings can't be merged without changing one
    // of them.
    const std::pair<int, const char*> cases[] = { { 0, "Normal" }, { 1, "Hard" }, { 2, "Expert" }, { 5, "Normal" } };
    for (const auto& [level, label] : cases) {
        display->ShowChallengeDesc(kName, "Land three flips", level);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{ "call_challenge_scr2(Challenge 2: score as much as you "
                                            "can,Land three flips," +
                                            std::string(label) + ")" });
    }
}

// Five rows of up to 127 characters, as the skater hands them over.
struct Names
{
    // Zeroed rows do two jobs: copying at most 127 characters leaves the final terminator in
    // place, and rows without a name stay empty, which is how a list of four is told from a list
    // of five. Pass five names at most.
    char rows[5][128] = {};
    explicit Names(std::initializer_list<const char*> names)
    {
        int i = 0;
        for (const char* name : names)
            std::strncpy(rows[i++], name, 127);
    }
};

TEST_F(DisplaysTest, TheTrickListPassesItsNamesAndTheFlagOnlyWhenAllFiveAreThere)
{
    display->ShowChallengeTricks(Names{ "Ollie", "Kickflip", "Manual", "Grind" }.rows, true);
    // The flag was passed as true but is missing from the call, because the fifth row is empty.
    // The second list below has five names and ends in "true"; it also lacks
    // init_chal_tricklist(), since the list is already open.
    const std::vector<std::string> four = { "init_chal_tricklist()", "init_moveList()",
                                            "create_tricklist(Ollie,Kickflip,Manual,Grind)" };
    EXPECT_EQ(takeCalls(), four);
    display->ShowChallengeTricks(Names{ "Ollie", "Kickflip", "Manual", "Grind", "Nollie" }.rows, true);
    const std::vector<std::string> five = { "init_moveList()",
                                            "create_tricklist(Ollie,Kickflip,Manual,Grind,Nollie,true)" };
    EXPECT_EQ(takeCalls(), five);

    const Names renamed{ "Ollie", "Kickflip", "Manual", "Grind", "Heelflip" };
    // With the last argument false the row is just marked done. With it true, as in the next call,
    // the row is removed and the list is created again from the names and flag handed over.
    display->RemoveChallenge(2, renamed.rows, false, false);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "move_done_tricklist(2)" });
    display->RemoveChallenge(5, renamed.rows, true, true);
    const std::vector<std::string> rebuilt = { "remove_tricklist(5)",
                                               "create_tricklist(Ollie,Kickflip,Manual,Grind,Heelflip,true)" };
    EXPECT_EQ(takeCalls(), rebuilt);
    // Rows count from 1, so 0 and 6 are the nearest values outside the range. Each of the three
    // methods must refuse them with the same line, hence the refusal three times over.
    for (int row : { 0, 6, -1 }) {
        const std::string logged = testsupport::PrintedBy([&] {
                                       display->RemoveChallenge(row, renamed.rows, false, true);
                                       display->ShowInitChallengeControls(row, "a", "b", "c");
                                       display->UpdateChallengeMove(row, "x");
                                   }).err;
        const std::string refusal = "ERROR: HUD trick list has no row " + std::to_string(row) + "; ignored\n";
        EXPECT_EQ(logged, refusal + refusal + refusal) << "each of the three names the row";
    }
    EXPECT_TRUE(takeCalls().empty()) << "rows outside 1 to 5 are ignored";

    display->RefreshChallengeTricks();
    // Heelflip reached the HUD through RemoveChallenge alone, so the refresh, which takes no
    // names, works from the ones kept there. Its flag is false although the last list was created
    // with true.
    EXPECT_EQ(takeCalls().back(), "create_tricklist(Ollie,Kickflip,Manual,Grind,Heelflip,false)");
    display->HideChallengeTricks();
    display->RefreshChallengeTricks();
    const std::vector<std::string> reopened = takeCalls();
    // Hiding closes the list, so this refresh has to open it again before filling it: one exit
    // call and three from the refresh.
    ASSERT_EQ(reopened.size(), 4u);
    EXPECT_EQ(reopened[0], "exit_chal_tricklist()");
    EXPECT_EQ(reopened[1], "init_chal_tricklist()");
}

TEST_F(DisplaysTest, ARowTogglesBetweenItsControlsAndItsName)
{
    display->ShowChallengeTricks(Names{ "Ollie", "Kickflip" }.rows, false);
    clearCalls();
    display->ShowInitChallengeControls(2, "up", "", "B");
    display->ShowInitChallengeControls(2, "up", "", "B");
    display->ShowInitChallengeControls(2, "up", "A", "B");
    // The same request alternates: controls, then the name, then controls again. An empty control
    // is sent as the word null, and the third call shows that the newly passed "A" is used.
    const std::vector<std::string> expected = { "switch_controls(2,up,null,B)", "switch_move(2,Kickflip)",
                                                "switch_controls(2,up,A,B)" };
    EXPECT_EQ(takeCalls(), expected);
    display->UpdateChallengeMove(2, "Heelflip");
    // Row 2 is index 1. Updating the move puts the row back to its name, so of the next two
    // requests the first shows controls and the second the name. Had the entry stayed true, the
    // last call would be switch_controls.
    EXPECT_FALSE(display->m_rowControls[1]);
    display->ShowInitChallengeControls(2, "up", "A", "B");
    display->ShowInitChallengeControls(2, "up", "A", "B");
    EXPECT_EQ(takeCalls().back(), "switch_move(2,Heelflip)");
}

TEST_F(DisplaysTest, TheTutorialsRefreshMarksItsDoneRowsDone)
{
    TutorialChallenge lesson(41);
    lesson.SendTrickCompleted((5 << 16) | 0); // the ollie, its first move
    // Ensures at least one row is done; otherwise the loop below could pass with nothing marked.
    // It also stands before the skater gets the pointer, so leaving here can't strand it.
    ASSERT_TRUE(lesson.GetTrickCompleted(1));
    skater().m_challenge = &lesson;
    display->ShowChallengeTricks(Names{ "Push", "Ollie" }.rows, false);
    display->ShowInitChallengeControls(1, "up", "", "");
    clearCalls();
    display->RefreshChallengeTricks();
    const std::vector<std::string> calls = takeCalls();
    for (int row = 1; row <= 5; ++row) {
        const bool done = lesson.GetTrickCompleted(row);
        const bool marked =
            std::find(calls.begin(), calls.end(), "move_done_tricklist(" + std::to_string(row) + ")") != calls.end();
        // Comparing both ways also catches a row marked without being done. All five rows are
        // checked although just two have names.
        EXPECT_EQ(marked, done) << row;
    }
    // The lesson is a local object and the skater holds its plain address, so the pointer must be
    // cleared before the test ends.
    skater().m_challenge = nullptr;
}

TEST_F(DisplaysTest, PortraitsOutsideTheTableAreTheRadio)
{
    const std::pair<int, const char*> cases[] = { { 0, "tovo" },   { 7, "kela" },   { 8, "pask" },  { 9, "dalve" },
                                                  { 10, "radio" }, { 11, "radio" }, { -1, "radio" } };
    for (const auto& [index, portrait] : cases) {
        display->SetDialogImage(index);
        EXPECT_EQ(root("narrator"), portrait) << index;
    }
}

TEST_F(DisplaysTest, ObjectivesAlertsAndTutorialPanelsReachTheMovie)
{
    display->InitChallengeObjective();
    display->CreateChallengeObjective("Score", "0", "5000");
    display->UpdateObjectives("5000 points");
    display->ShowObjectives();
    display->HideObjectives();
    display->DeinitChallengeObjective();
    display->UpdateAlert("Back to the challenge area");
    display->ShowAlert();
    display->HideAlert();
    display->ShowTutorialHud();
    display->ShowTutorialText(3, "title", "text", 0, false, false);
    display->ShowSkipTutorial();
    display->HideSkipTutorial();
    display->ReduceTutorialHud();
    display->HideTutorialHud();
    // Fifteen HUD calls give eleven movie calls. Updating the objective or alert text adds none:
    // those texts go into movie variables, which are read separately below.
    const std::vector<std::string> expected = {
        "init_chal_objectives()",
        "create_chal_objective(Score,0,5000)",
        "f_display_objective_txt()",
        "exit_chal_objectives()",
        "display_alert()",
        "hide_alert()",
        "display_new_tutorial(3)",
        "show_skip()",
        "hide_skip()",
        "reduce_new_tutorial()",
        "hide_new_tutorial()",
    };
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_EQ(root("txt_objective"), "5000 points");
    EXPECT_EQ(root("alert_txt"), "Back to the challenge area");
    // Still "true" after HideTutorialHud, the last call made.
    EXPECT_EQ(root("tutActive"), "true");
    EXPECT_TRUE(display->IsDPadResetNeeded());
    EXPECT_TRUE(display->IsButtonsResetNeeded());
}

} // namespace
