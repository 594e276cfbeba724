// Scoring and combos: the share a repeated trick pays, what the HUD hears
// and in which order, banking and losing a combo, the timed-trick signals,
// the tutorial's and the trophies' views of a trick, and a combo longer
// than its table.

#include "TricksFixture.h"

#include "Game/Challenge/TutorialChallenge.h"

namespace {

using namespace trickstest;

// The journal prints ids in decimal: 0x50009 appears as 327689 and 0x50018 as 327704.
constexpr int kOllie = 0x50009;
constexpr int kTailManual = 0x5000C;
constexpr int kFiftyFifty = 0x50018;

class TrickScoringTest : public TricksTest
{
protected:
    void SetUp() override
    {
        TricksTest::SetUp();
        MakeOnFlatGround();
    }
    // Goes through the script function as the automats do, with id and score by position and the
    // timed flag by name.
    void Add(int id, float score, float timed = 0.0f)
    {
        Call(kAddCompletedTrick, { float(id), score }, { { "timed", timed } });
    }
};

// The points fit shares of 100, 85, 65 and then 50 per cent, fractions dropped: 150 pays 150, 127
// (from 127.5), 97 (from 97.5) and 75 from the fourth time on. A timed value of 0.5 does not mark
// the trick as timed.
TEST_F(TrickScoringTest, RepeatsPayLessAndOnlyATimedFlagOfOneCounts)
{
    const struct
    {
        const char* what;
        float score;
        float timed;
        std::vector<int> points;
        bool isTimed;
    } cases[] = {
        { "five times", 150.0f, 1.0f, { 150, 127, 97, 75, 75 }, true },
        { "a fraction is cut first", 99.9f, 0.5f, { 99, 84 }, false },
    };
    for (const auto& c : cases) {
        for (int points : c.points) {
            Add(kOllie, c.score, c.timed);
            EXPECT_EQ(journal.Take(),
                      Lines{ "event 14 327689 " + std::to_string(points) + (c.isTimed ? " timed" : "") })
                << c.what;
        }
        // Banking forgets the repeats, so the next row's first ollie pays in full again; the
        // bank's own lines are thrown away.
        Call(kClearCompletedTrick);
        journal.Take();
    }
    Call(kAddCompletedTrick);
    EXPECT_EQ(journal.Take(), Lines{}) << "no id: nothing";
    EXPECT_EQ(skater->m_completedTrickCount, 0);
}

// A bail empties the trick queue at once but leaves the completion records until the next bank,
// which then has nothing to pay and only clears them.
TEST_F(TrickScoringTest, ABailLosesTheComboOnceAndTheNextBankIsEmpty)
{
    // The method called directly, unlike the script function further down, must leave the warps
    // unlocked.
    skater->BailTrick();
    EXPECT_FALSE(skater->GetWorldUpdateState().warpLocked) << "only the script's bail holds the warps back";
    journal.Take();
    Add(kOllie, 100.0f);
    Add(kFiftyFifty, 200.0f);
    // The second ollie adds to the first one's record, so three tricks make two records.
    Add(kOllie, 100.0f);
    journal.Take();
    trophy.calls.clear();
    Call(kBailTrick);
    const Lines balanceEnds{ "accelerator off", "event 23" };
    EXPECT_EQ(journal.Take(), (Lines{ "event 18", "accelerator off", "event 23" }));
    EXPECT_TRUE(skater->m_isBailing);
    EXPECT_TRUE(skater->GetWorldUpdateState().warpLocked) << "the script's bail holds the warps back";
    EXPECT_TRUE(skater->m_trickQueue.empty());
    EXPECT_EQ(skater->m_completedTrickCount, 2) << "kept until the next bank";

    Call(kClearCompletedTrick);
    // Event 17, which the last bank of this case writes first, is missing here because the bail
    // emptied the queue.
    EXPECT_EQ(journal.Take(), balanceEnds) << "nothing to bank";
    EXPECT_EQ(skater->m_completedTrickCount, 0);
    Add(kOllie, 100.0f);
    // With the old records still there this would be the third ollie and pay 65.
    EXPECT_EQ(journal.Take(), Lines{ "event 14 327689 100" }) << "a new combo pays in full";
    Call(kClearCompletedTrick);
    EXPECT_EQ(journal.Take(), (Lines{ "event 17", "accelerator off", "event 23" }));
}

TEST_F(TrickScoringTest, OnlyTheManualTricksKeepAManualGoing)
{
    for (const auto& [id, keeps] : { std::pair{ kTailManual, true }, { 0x5000D, true }, { kOllie, false } }) {
        // Both fields are set again for each id, since adding a trick always clears the axis and
        // an ollie also ends the manual.
        skater->m_isManual = true;
        skater->m_balanceAxis = 1;
        Add(id, 10.0f);
        EXPECT_EQ(skater->m_isManual, keeps) << id;
        EXPECT_EQ(skater->m_balanceAxis, 0) << id;
    }
}

TEST_F(TrickScoringTest, TheTimedTrickSignalsAndTheTrickScale)
{
    Call(kPauseTimedTrick);
    Call(kResumeTimedTrick);
    Call(kStopTimedTrick);
    EXPECT_EQ(journal.Take(), (Lines{ "event 19", "event 21", "event 16" }));
    skater->m_trickScale = 7;
    EXPECT_EQ(Call(kGetTrickScale), 7.0f);
}

// The same 50-50 is done twice in area 6, first in free play and then in the lesson. The trophy
// hears only the first, and the lesson's row is completed only by the second.
TEST_F(TrickScoringTest, TheTutorialsGrindCountsOnlyForTheWaterslidesAndTheBank)
{
    skaterWorld.currentArea = 6;
    for (bool tutorial : { false, true }) {
        TutorialChallenge lesson(44); // the grind lesson: one row, the 50-50
        skater->m_currentChallenge = tutorial ? &lesson : nullptr;
        skater->m_grindType = 0;
        trophy.calls.clear();
        Add(kFiftyFifty, 100.0f);
        EXPECT_EQ(journal.Take(), Lines{ "event 14 327704 100" }) << "as the automat gave it";
        EXPECT_EQ(trophy.calls, tutorial ? Lines{} : Lines{ "waterslides 327704" }) << tutorial;
        skater->m_grindType = 0;
        Call(kClearCompletedTrick);
        EXPECT_EQ(lesson.GetTrickCompleted(1), tutorial) << "any grind lands the lesson's row";
        // The lesson is a local object, so the skater must let go of it before the loop's scope
        // ends.
        skater->m_currentChallenge = nullptr;
        journal.Take();
    }
    // The area is still 6 and no challenge is set, as in the free pass that reached the trophy, so
    // here the flag is what silences it. TearDown zeroes the flags for the next case.
    Application::GetInstance().m_trophyUnlocked[4] = 1;
    trophy.calls.clear();
    Add(kFiftyFifty, 100.0f);
    EXPECT_EQ(trophy.calls, Lines{}) << "an unlocked trophy hears nothing";
}

// Zero is a valid grind type and only -1 means none. An ollie lands the row with type 0 or 2 but
// not with -1, while the 50-50 lands it even then.
TEST_F(TrickScoringTest, TheTutorialCountsAnyGrindOnlyWhileAGrindTypeIsSet)
{
    const struct
    {
        int grindType;
        int trick;
        bool lands;
    } cases[] = { { 0, kOllie, true }, { 2, kOllie, true }, { -1, kOllie, false }, { -1, kFiftyFifty, true } };
    for (const auto& c : cases) {
        TutorialChallenge lesson(44); // the grind lesson: one row, the 50-50
        skater->m_currentChallenge = &lesson;
        Add(c.trick, 100.0f);
        // Set after the trick is added, so the result shows that the bank reads the type, not the
        // adding.
        skater->m_grindType = c.grindType;
        Call(kClearCompletedTrick);
        EXPECT_EQ(lesson.GetTrickCompleted(1), c.lands) << c.grindType << " " << c.trick;
        skater->m_currentChallenge = nullptr;
    }
}

// A bank hides the pending objective's entry and sets the pending index back to -1. With challenge
// 2 and objective 1 the table becomes 1, 0, 1; objective 3 lies past the three entries, so it
// changes none of them but is still used up.
TEST_F(TrickScoringTest, TheBankFreesTheRailObjectiveAndForgetsTheSpin)
{
    TutorialChallenge challenge(41);
    skater->m_currentChallenge = &challenge;
    const struct
    {
        int challengeId;
        int objective;
        std::vector<uint8_t> visible;
        bool banked;
    } cases[] = {
        { 2, 1, { 1, 0, 1 }, true },   { 2, 3, { 1, 1, 1 }, true }, // one past the table is ignored
        { 2, -1, { 1, 1, 1 }, false }, { 0, 0, { 0, 1, 1 }, true }, // the first challenge's first objective
        { -1, 1, { 1, 1, 1 }, false }, // no challenge number
    };
    for (const auto& c : cases) {
        skater->m_challengeId = c.challengeId;
        // Refilled for each row, because a bank zeroes an entry for good.
        skater->m_objectiveVisible = { 1, 1, 1 };
        skater->m_pendingObjective = c.objective;
        Call(kClearCompletedTrick);
        EXPECT_EQ(skater->m_objectiveVisible, c.visible) << c.challengeId << " " << c.objective;
        EXPECT_EQ(skater->m_pendingObjective, c.banked ? -1 : c.objective) << c.challengeId << " " << c.objective;
    }
    skater->m_challengeId = 2;
    skater->m_currentChallenge = nullptr;
    skater->m_pendingObjective = 0;
    Call(kClearCompletedTrick);
    // The index stays 0 instead of turning to -1, since there is no current challenge.
    EXPECT_EQ(skater->m_pendingObjective, 0) << "only while a challenge runs";

    // Only some trick ids reset the turn angle at the bank; 0x50027, right below the first of
    // them, must leave the 3.0 alone.
    for (const auto& [id, forgets] : { std::pair{ 0x50028, true }, { 0x50033, true }, { 0x50027, false } }) {
        skater->m_inAirTurnAngle = 3.0f;
        Add(id, 10.0f);
        Call(kClearCompletedTrick);
        EXPECT_EQ(skater->m_inAirTurnAngle == 0.0f, forgets) << id;
    }
}

TEST_F(TrickScoringTest, TheMelonSquasherHearsTricksInItsZonesOnly)
{
    // 9 and 13 lie just outside the zones that count, 10 and 12 just inside.
    for (const auto& [zone, heard] : { std::pair{ 9, false }, { 10, true }, { 12, true }, { 13, false } }) {
        skater->m_zoneId = zone;
        trophy.calls.clear();
        Add(kOllie, 10.0f);
        EXPECT_EQ(trophy.calls, heard ? Lines{ "melon 327689" } : Lines{}) << zone;
    }
}

TEST_F(TrickScoringTest, ACombo101TricksLongStaysInItsTable)
{
    // The loop runs to kMaxCompletedTricks inclusive, one distinct id more than the table of 100
    // holds.
    for (int i = 0; i <= Skater::kMaxCompletedTricks; ++i)
        Add(0x60000 + i, 100.0f);
    const Lines lines = journal.Take();
    // An assert, because the next line takes the last element and needs the list not to be empty.
    ASSERT_EQ(lines.size(), 101u);
    // 0x60000 + 100 is 393316, the trick that found no free record. It joins the queue but not the
    // table, so the count stays at 100 while the queue reaches 101.
    EXPECT_EQ(lines.back(), "event 14 393316 100") << "paid as a first completion";
    EXPECT_EQ(skater->m_completedTrickCount, Skater::kMaxCompletedTricks);
    EXPECT_EQ(skater->m_trickQueue.size(), 101u);
    Add(0x60000, 100.0f);
    EXPECT_EQ(journal.Take(), Lines{ "event 14 393216 85" }) << "the first record still counts";
}

} // namespace
