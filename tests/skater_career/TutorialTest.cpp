// The tutorial's steps, going back to a box, its end, its skip and its
// gates on the clock.

#include "CareerFixture.h"

#include "EventManager/EventIds.h"
#include "EventManager/Events/EvVirtualButton.h"

namespace careertest {
namespace {

// Walks the tutorial through its step counter: GotoNextTutorial moves m_tutorialStep on, sets the
// step's challenge number and raises the events that show its dialog or box. The tests either call
// the steps directly or let the fixture's clock, button events and updateChallenge bring them
// about. The intro counts as played from the start.
class TutorialTest : public CareerTest
{
protected:
    void SetUp() override
    {
        CareerTest::SetUp();
        skater->m_introPlayed = true;
    }
};

// Which events each advance raises, from before the first step to the last.
TEST_F(TutorialTest, EachStepShowsItsDialogOrItsBox)
{
    struct Case
    {
        int challenge;
        bool dialog;
        bool box;
        bool boxHud;
    };
    // Row n belongs to step n, and -1 means a step without an exercise. Steps 6 and 8 show a box
    // but raise no HUD event, because they carry on with the text of the step before.
    const Case cases[] = {
        { -1, true, false, false }, { -1, true, false, false }, { -1, true, false, false }, { 41, false, true, true },
        { 42, false, true, true },  { -1, false, true, true },  { 43, false, true, false }, { -1, false, true, true },
        { 44, false, true, false }, { -1, true, false, false },
    };
    skater->m_inTutorial = true;
    for (int step = 0; step < 10; ++step) {
        SCOPED_TRACE(step);
        // Empties the queue so that the events read below belong to this one advance.
        Events();
        skater->GotoNextTutorial();
        const std::vector<int> events = Events();
        EXPECT_EQ(skater->m_tutorialStep, step);
        EXPECT_EQ(skater->m_challengeId, cases[step].challenge);
        EXPECT_EQ(Has(events, EV_SHOW_DIALOG), cases[step].dialog);
        EXPECT_EQ(Has(events, EV_SHOW_TUTORIAL_TEXT), cases[step].box);
        EXPECT_EQ(Has(events, EV_SHOW_TUTORIAL_HUD), cases[step].boxHud) << "a new box text";
        // Step 9 follows exercise 44 with a dialog. The other steps after an exercise show a box
        // again, so there the HUD stays.
        EXPECT_EQ(Has(events, EV_HIDE_TUTORIAL_HUD), step == 9) << "after an exercise";
    }
}

TEST_F(TutorialTest, GoingBackToTheFirstBoxLandsOnItsFirstStep)
{
    skater->m_inTutorial = true;
    // Seven advances, from before step 0 to step 6. Steps 5 and 6 share a box, so going back from
    // 6 must land on 5.
    for (int step = 0; step <= 6; ++step)
        skater->GotoNextTutorial();
    skater->goToFirstTutorialBox();
    EXPECT_EQ(skater->m_tutorialStep, 5);
    EXPECT_TRUE(skater->m_tutorialActive);
    skater->m_tutorialStep = 1;
    skater->goToFirstTutorialBox();
    EXPECT_EQ(skater->m_tutorialStep, 1) << "a dialog step has no box: it shows again";
}

TEST_F(TutorialTest, TheEndPutsTheSkaterAtTheChallengeStartAndSavesTheTutorial)
{
    skater->m_inTutorial = true;
    // The last step, so the next advance ends the tutorial instead of showing something.
    skater->m_tutorialStep = 9;
    skater->GotoNextTutorial();
    EXPECT_NEAR(Feet().x(), -11400.0f, 0.01f);
    EXPECT_NEAR(Feet().y(), 2290.0f, 0.01f);
    EXPECT_FALSE(skater->m_inTutorial);
    EXPECT_TRUE(skater->m_tutorialSaved);
    EXPECT_EQ(skater->m_npcChallengeId, 1);
    EXPECT_EQ(RunningAutomat(), "PlayerStartChallenge");

    // The new skater has only the saved file to learn from, which proves that the end of the
    // tutorial wrote it.
    skater.reset();
    Make();
    EXPECT_TRUE(skater->m_tutorialSaved) << "saved in the record";
    skater->m_introPlayed = true;
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_FALSE(skater->m_inTutorial) << "a saved tutorial never starts again";
}

TEST_F(TutorialTest, SkipDuringTheIntroStartsTheTutorialAndDuringItEndsIt)
{
    skater->SkipTutorial();
    EXPECT_TRUE(skater->m_inTutorial);
    EXPECT_FALSE(skater->m_tutorialSaved);
    EXPECT_NEAR(Feet().x(), kStartX, 0.01f);
    skater->SkipTutorial();
    EXPECT_FALSE(skater->m_inTutorial);
    EXPECT_TRUE(skater->m_tutorialSaved);
    EXPECT_FALSE(skater->m_nextBoxDue);
}

TEST_F(TutorialTest, InputCountsAfterOneSecondAndTheNextBoxFollowsTwoAndAHalfSecondsAfterAnExercise)
{
    const EvVirtualButton press(EvVirtualButton::PHASE_PRESSED, 0);
    skater->StartTutorial();
    EXPECT_EQ(skater->m_tutorialStep, 0);
    // The limit itself does not count yet: a press at exactly 1000 ms is ignored, one at 1001 ms
    // advances.
    clock.Advance(1000);
    bus.raise(press);
    EXPECT_EQ(skater->m_tutorialStep, 0) << "input within 1000 ms is the previous step's";
    clock.Advance(1);
    bus.raise(press);
    EXPECT_EQ(skater->m_tutorialStep, 1);

    // Jumps ahead so that a single advance reaches step 3, the first one with an exercise.
    skater->m_tutorialStep = 2;
    skater->GotoNextTutorial();
    ASSERT_EQ(skater->m_challengeId, 41);
    skater->CompleteTutorial();
    skater->updateChallenge(nullptr, 0.1f);
    // Again strictly more than the limit: at 2500 ms the step is still 3, at 2501 ms the update
    // moves to 4 without any input.
    clock.Advance(2500);
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_EQ(skater->m_tutorialStep, 3);
    clock.Advance(1);
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_EQ(skater->m_tutorialStep, 4);
}

} // namespace
} // namespace careertest
