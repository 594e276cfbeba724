// The tutorial's lessons: their moves and lists, matching landed tricks,
// completion, the rows' descriptions and a language change.

#include "ChallengeFixture.h"

#include "Game/Challenge/TutorialChallenge.h"
#include "support/CapturedLog.h"

#include <memory>

namespace challengetest {
namespace {

// Packs two numbers into one id: 5 in the upper bits and the entry in the lower 16, so Trick(10)
// is 327690, the move the expected logs show as 5.10. The entry must stay below 65536 or it would
// carry into the upper part.
constexpr int Trick(int entry)
{
    return 5 * 65536 + entry;
}

class TutorialChallengeTest : public ChallengeTest
{
protected:
    // Throws away what the constructor logged, so that the next Take() returns only what the test
    // itself caused. A test that checks the opening lines has to build its lesson directly. The
    // caller owns the lesson.
    std::unique_ptr<TutorialChallenge> Start(int lesson)
    {
        auto made = std::make_unique<TutorialChallenge>(lesson);
        log.Take();
        return made;
    }
    // Matches a whole recorded call, not a part of one. Calls pile up on the skater, so a test
    // that loops over cases must clear them first.
    bool Has(const char* call) const
    {
        return std::find(skater.m_calls.begin(), skater.m_calls.end(), call) != skater.m_calls.end();
    }
};

TEST_F(TutorialChallengeTest, EachLessonListsItsMovesThenCountsDown)
{
    const struct
    {
        int lesson;
        // Five rows joined by four bars. Rows without a move stay empty, so a lesson with two
        // moves ends in three bars.
        const char* rows;
    } cases[] = {
        { 41, "5.0||||" },
        { 42, "5.5|5.10|||" },
        { 43, "5.12||||" },
        { 44, "5.38||||" },
    };
    for (const auto& c : cases) {
        TutorialChallenge lesson(c.lesson);
        EXPECT_EQ(log.Take(), (Lines{ "34 " + std::string(c.rows), "50" })) << c.lesson;
        EXPECT_EQ(lesson.GetDurationMs(), 30000u);
        // 30000 - 1500 leaves 28500 ms, which the countdown shows as 28: the part second is
        // dropped, not rounded up.
        clock.Advance(1500);
        lesson.Update();
        EXPECT_EQ(log.Take(), (Lines{ "50", "34 " + std::string(c.rows), "56 28" })) << c.lesson;
        // The clock stands still here, so the same 28 comes again, but without the list.
        lesson.Update();
        EXPECT_EQ(log.Take(), Lines{ "56 28" }) << c.lesson << ": the list shows once";
        EXPECT_FALSE(lesson.IsCompleted());
    }
}

// With no rows there is nothing to land, so the first update ends the lesson although no time has
// passed.
TEST_F(TutorialChallengeTest, TheMapLessonCompletesAtItsFirstUpdate)
{
    const auto lesson = Start(45);
    EXPECT_EQ(lesson->GetTrickRowCount(), 0);
    lesson->Update();
    EXPECT_EQ(log.Take(), Lines{ "57" });
    EXPECT_TRUE(lesson->IsCompleted() && lesson->m_succeeded);
    EXPECT_STREQ(lesson->GetObjective(), "3.129");
    // The whole list is compared, so another stop call, or these two in the other order, would
    // fail.
    EXPECT_EQ(host.m_sound.m_calls, (Lines{ "stopSoundsExtentions sfx_ 0", "stopSoundsExtentions _frt_ 0" }));
    EXPECT_TRUE(Has("complete tutorial"));
}

// The relation runs one way. Entries 19, 18 and 5 are tried as pairs in both directions, so a
// symmetrical comparison could not pass. A trick also counts for itself, as entry 10 shows.
TEST_F(TutorialChallengeTest, StrongerFormsStandInForWeakerOnesOnly)
{
    const struct
    {
        int landed;
        int expected;
        bool counts;
    } cases[] = {
        { Trick(19), Trick(5), true },  { Trick(18), Trick(5), true },  { Trick(19), Trick(18), true },
        { Trick(5), Trick(19), false }, { Trick(5), Trick(18), false }, { Trick(18), Trick(19), false },
        { Trick(23), Trick(4), true },  { Trick(21), Trick(5), false }, { Trick(10), Trick(10), true },
        { Trick(99), Trick(5), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TutorialChallenge::CountsFor(c.landed, c.expected), c.counts) << c.landed << " for " << c.expected;
}

// Lesson 42 asks for entries 5 and 10. Entry 19 marks row 1 because it stands in for 5, while 3
// and 21 match neither row. Marks stay on a lesson, so each case starts a new one.
TEST_F(TutorialChallengeTest, ALandedTrickMarksItsMoveOnce)
{
    const struct
    {
        int landed;
        int row; // 0 none
    } cases[] = { { Trick(5), 1 }, { Trick(19), 1 }, { Trick(10), 2 }, { Trick(3), 0 }, { Trick(21), 0 } };
    for (const auto& c : cases) {
        const auto air = Start(42);
        air->SendTrickCompleted(c.landed);
        // The second landing must add nothing: the log read below may hold one pair of lines only.
        air->SendTrickCompleted(c.landed);
        // Row 0 also falls into the second branch, but that value is not used, because the
        // comparison below then expects an empty log.
        const Lines marked = c.row == 1 ? Lines{ "39 row 1 5.5", "35 row 1 5.5|5.10|||" }
                                        : Lines{ "39 row 2 5.10", "35 row 2 5.5|5.10|||" };
        EXPECT_EQ(log.Take(), c.row ? marked : Lines{}) << c.landed;
        for (int row = 1; row <= 2; ++row)
            EXPECT_EQ(air->GetTrickCompleted(row), row == c.row) << c.landed << " row " << row;
    }
}

TEST_F(TutorialChallengeTest, ALessonCompletesOnceWhenItsMovesAreDoneOrItsTimeRunsOut)
{
    const struct
    {
        const char* what;
        bool land;
        // Milliseconds since the start. At exactly 30000 the time already counts as run out.
        unsigned at;
        bool endedBySkater;
        bool completes;
    } cases[] = {
        { "moves done in time", true, 1000, false, true },
        { "time out", false, 30000, false, true },
        { "time out after the skater ended it", false, 30000, true, false },
        { "moves done after the skater ended it", true, 30000, true, false },
    };
    for (const auto& c : cases) {
        const auto jump = Start(41);
        skater.m_challengeEnded = c.endedBySkater;
        // The skater is shared by all cases. Without this, the "complete tutorial" call of the
        // first case would still be found in the last two, which expect none.
        skater.m_calls.clear();
        clock.Advance(c.at);
        if (c.land)
            jump->SendTrickCompleted(Trick(0));
        // Landing the trick logs its own lines. They are dropped here so that only the output of
        // the update is compared.
        log.Take();
        jump->Update();
        EXPECT_EQ(log.Take(), c.completes ? Lines{ "57" } : Lines{}) << c.what;
        EXPECT_EQ(jump->IsCompleted(), c.completes) << c.what;
        EXPECT_EQ(Has("complete tutorial"), c.completes) << c.what;
        jump->Update();
        EXPECT_EQ(log.Take(), Lines{}) << c.what << ": nothing after the end";
    }
}

// The forced flag makes IsCompleted() true before any update, but success and the skater's call
// are checked only after one. The log then holds 45 instead of the usual 57, and only once for two
// updates.
TEST_F(TutorialChallengeTest, AForcedLessonIsOverAtOnceAndCompletesAtItsUpdate)
{
    const auto air = Start(42);
    air->m_forcedWin = true;
    EXPECT_TRUE(air->IsCompleted());
    air->Update();
    air->Update();
    EXPECT_EQ(log.Take(), Lines{ "45" });
    EXPECT_TRUE(air->m_succeeded);
    EXPECT_TRUE(Has("complete tutorial"));
}

TEST_F(TutorialChallengeTest, DescriptionsFollowTheStanceAndRowsPastTheMovesAreEmpty)
{
    const auto air = Start(42);
    const auto grind = Start(44);
    const struct
    {
        // Borrowed from the two lessons above, which outlive the table.
        TutorialChallenge* lesson;
        int row;
        bool goofy;
        Lines shown;
    } cases[] = {
        { air.get(), 1, false, { "38 row 1 a||5.71" } },
        { air.get(), 2, true, { "38 row 2 b|up|5.71" } },
        { grind.get(), 1, true, { "38 row 1 b||5.73" } },
        { grind.get(), 3, false, { "38 row 3 ||" } },
        { grind.get(), 0, false, {} },
        { grind.get(), 6, false, {} },
    };
    for (const auto& c : cases) {
        testsupport::CaptureLog();
        c.lesson->ShowDescription(c.row, c.goofy);
        const bool outside = c.row < 1 || c.row > 5;
        // Two outputs are checked: an outside row reports an error and sends no description, while
        // a row from 1 to 5 reports nothing, even when it has no move.
        EXPECT_EQ(outside ? "ERROR: TutorialChallenge: description of row " + std::to_string(c.row) +
                          " asked for (rows are 1 to 5)\n"
                          : "",
                  testsupport::CapturedLog());
        EXPECT_EQ(log.Take(), c.shown) << c.lesson->GetLesson() << " row " << c.row;
    }
    // Row 3 is valid but empty, so the answer is a plain false. Row 0 below is false too, but is
    // reported as an error.
    EXPECT_FALSE(grind->GetTrickCompleted(3));
    testsupport::CaptureLog();
    EXPECT_FALSE(grind->GetTrickCompleted(0));
    EXPECT_EQ("ERROR: TutorialChallenge: row 0 asked for (rows are 1 to 5)\n", testsupport::CapturedLog());
}

TEST_F(TutorialChallengeTest, ALanguageChangeRewritesEveryText)
{
    const auto air = Start(42);
    LoadTexts("FR ");
    // ChangeLanguage() takes no stance argument, so the stance is set on the skater beforehand.
    skater.m_goofy = true;
    air->ChangeLanguage();
    // The five descriptions come first, in row order, then the list. Empty rows get no "FR "
    // prefix, since they have no text to look up.
    EXPECT_EQ(log.Take(),
              (Lines{ "38 row 1 a||FR 5.71", "38 row 2 b|up|FR 5.71", "38 row 3 ||", "38 row 4 ||", "38 row 5 ||",
                      "34 FR 5.5|FR 5.10|||" }));
}

TEST_F(TutorialChallengeTest, AnUnknownLessonHasNoMoves)
{
    // Capture has to begin before the lesson is built, because the constructor is what reports the
    // unknown number.
    testsupport::CaptureLog();
    const auto unknown = Start(7);
    EXPECT_EQ("ERROR: TutorialChallenge: 7 is no lesson (41 to 45); it has no moves\n", testsupport::CapturedLog());
    EXPECT_EQ(unknown->GetTrickRowCount(), 0);
    unknown->SendTrickCompleted(Trick(0));
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_EQ(unknown->GetKind(), Challenge::KIND_TUTORIAL);
}

} // namespace
} // namespace challengetest
