// The score challenge on the hand-driven clock, and the factory the skater
// makes its challenges with.

#include "ChallengeFixture.h"

#include "Game/Challenge/HighScoreChallenge.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "support/CapturedLog.h"

#include <memory>

namespace challengetest {
namespace {

// The target is in points, the duration in milliseconds of the hand-driven clock: one minute.
constexpr int kTarget = 5000;
constexpr unsigned kDuration = 60000;

class HighScoreChallengeTest : public ChallengeTest
{
protected:
    void SetUp() override
    {
        ChallengeTest::SetUp();
        challenge = std::make_unique<HighScoreChallenge>(kTarget, kDuration);
        // Drops the lines of the construction, so that each test sees only what it causes itself.
        log.Take();
    }
    bool Has(const char* call) const
    {
        return std::find(skater.m_calls.begin(), skater.m_calls.end(), call) != skater.m_calls.end();
    }

    std::unique_ptr<HighScoreChallenge> challenge;
};

TEST_F(HighScoreChallengeTest, ConstructionShowsTheObjectiveAndResetsTheScore)
{
    HighScoreChallenge fresh(kTarget, kDuration);
    // The objective line carries two texts of table 3 and the points still to make, with a comma
    // between the thousands.
    EXPECT_EQ(log.Take(), (Lines{ "40", "42 3.291|3.290|5,000", "20" }));
    EXPECT_EQ(fresh.GetKind(), Challenge::KIND_HIGH_SCORE);
}

TEST_F(HighScoreChallengeTest, TheLastMillisecondStillRunsAndTheNextLosesIt)
{
    challenge->AddHighScore(4999);
    clock.Advance(kDuration - 1);
    challenge->Update();
    // 5000 - 4999 leaves 1 point to make, and the 1 ms left shows as 0 whole seconds.
    EXPECT_EQ(log.Take(), (Lines{ "42 3.291|3.290|1", "56 0" }));
    EXPECT_FALSE(challenge->IsCompleted());

    clock.Advance(1);
    EXPECT_TRUE(challenge->IsCompleted()) << "over when the time is up, before any update";
    challenge->Update();
    EXPECT_EQ(log.Take(), (Lines{ "56 0", "58" }));
    EXPECT_EQ(world.automats, Lines{ HighScoreChallenge::kResultAutomat });
    EXPECT_TRUE(Has("forget speed automat"));
    EXPECT_TRUE(skater.m_challengeEnded);
    EXPECT_FALSE(challenge->m_succeeded);

    challenge->Update();
    EXPECT_EQ(log.Take(), Lines{}) << "the skater's ended flag holds the result back";
    EXPECT_EQ(world.automats.size(), 1u);
}

TEST_F(HighScoreChallengeTest, TheTargetWinsOnlyInTime)
{
    // At 30500 ms there are 29500 left, shown as 29 whole seconds. At exactly the duration the
    // same points come too late: no win, no ended flag and no lines.
    const struct
    {
        unsigned at;
        bool wins;
        Lines events;
    } cases[] = {
        { 30500, true, { "42 3.291|3.290|0", "56 29" } },
        { kDuration, false, {} },
    };
    for (const auto& c : cases) {
        HighScoreChallenge run(kTarget, kDuration);
        log.Take();
        // The skater is shared by the cases, and the flag set by the first would hold back the
        // second. The clock needs no reset, because each run counts from its own construction.
        skater.m_challengeEnded = false;
        clock.Advance(c.at);
        run.AddHighScore(kTarget);
        run.Update();
        EXPECT_EQ(log.Take(), c.events) << c.at;
        EXPECT_EQ(run.m_succeeded, c.wins) << c.at;
        EXPECT_EQ(skater.m_challengeEnded, c.wins) << c.at;
        EXPECT_TRUE(run.IsCompleted()) << c.at;
        run.Update();
        EXPECT_EQ(log.Take(), Lines{}) << c.at << ": the end comes once";
    }
    EXPECT_TRUE(world.automats.empty());
}

TEST_F(HighScoreChallengeTest, PausedTimeDoesNotCountAndAResumeRebuildsThePanel)
{
    clock.Advance(20000);
    challenge->Pause();
    clock.Advance(5000);
    // A second Pause must not move the start of the first. The pause lasts 10000 ms in all; if it
    // counted from here, 5000 of them would be charged to the challenge.
    challenge->Pause();
    challenge->Update();
    clock.Advance(5000);
    EXPECT_EQ(log.Take(), Lines{}) << "nothing while paused";
    EXPECT_FALSE(challenge->IsCompleted());
    challenge->Resume();
    challenge->Resume();
    EXPECT_EQ(log.Take(), (Lines{ "41", "40" })) << "once";

    // 20000 ms ran before the pause, so 39999 more make 59999 and leave the last millisecond,
    // which the Advance below uses up.
    clock.Advance(39999);
    challenge->Update();
    EXPECT_EQ(log.Take(), (Lines{ "42 3.291|3.290|5,000", "56 0" })) << "the second pause moved nothing";
    clock.Advance(1);
    EXPECT_TRUE(challenge->IsCompleted());
}

TEST_F(HighScoreChallengeTest, AForcedChallengeIsOverAtOnceAndWonAtItsUpdate)
{
    // Neither time nor points have moved, so the flag alone ends the challenge. It wins without
    // the objective, timer or result lines and without the result automat.
    challenge->m_forcedWin = true;
    EXPECT_TRUE(challenge->IsCompleted());
    challenge->Update();
    EXPECT_TRUE(challenge->m_succeeded && skater.m_challengeEnded);
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_TRUE(world.automats.empty());
}

TEST_F(HighScoreChallengeTest, TheFactoryMakesTheScoreChallengeAndTheLessonsOnly)
{
    // Ids 41 and 45 are the ends of the lessons' range, and 40 and 46 their neighbours just
    // outside it.
    const struct
    {
        int id;
        int kind; // -1 none
    } cases[] = { { 1, Challenge::KIND_HIGH_SCORE },
                  { 41, Challenge::KIND_TUTORIAL },
                  { 45, Challenge::KIND_TUTORIAL },
                  { 0, -1 },
                  { 2, -1 },
                  { 40, -1 },
                  { 46, -1 } };
    for (const auto& c : cases) {
        // Capturing starts anew for each case, because the expected text is the one error of that
        // id, or nothing.
        testsupport::CaptureLog();
        // The caller owns what Create returns. It may be null, which the comparison below turns
        // into -1.
        const std::unique_ptr<Challenge> made(Challenge::Create(c.id));
        EXPECT_EQ(c.kind < 0 ? "ERROR: Challenge: challenge " + std::to_string(c.id) + " has no judge\n" : "",
                  testsupport::CapturedLog());
        EXPECT_EQ(made ? made->GetKind() : -1, c.kind) << c.id;
    }
}

} // namespace
} // namespace challengetest
