// Career as a player starts it (career.script): from the title screen into
// the park, the intro's dialog, the tutorial's four lessons, the score
// challenge offered at the tutorial's end, won with two combos, and its
// reward. One headless run serves every check; its shots of the tutorial's
// box, the challenge's HUD and the reward are compared with their
// references.

#include "SkaterReports.h"

#include <string>

namespace e2e {
namespace {

const Lines kCareerStates = {
    "skate: state GSSplash",         "skate: state GSSplash ready", "skate: state GSMainMenu",
    "skate: state GSMainMenu ready", "skate: state GS3DStuff",      "skate: state GS3DStuff ready",
};

// The script's reports, in its order.
enum Report
{
    kIntro,
    kLessonOne,
    kLessonThree,
    kLessonFour,
    kTutorialDone,
    kOffer,
    kChallengeStart,
    kStopped,
    kRewardAway,
    kReports,
};

class CareerRun : public ProgramRun
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        s_career = runIn(*s_folder, E2E_DIR "/career.script");
    }
    static void TearDownTestSuite()
    {
        s_folder.reset();
        ProgramRun::TearDownTestSuite();
    }

    inline static std::unique_ptr<ScratchFolder> s_folder;
    inline static sample::Run s_career;
};

TEST_F(CareerRun, CareerGoesFromTheTitleIntoTheParkCleanly)
{
    ASSERT_EQ(s_career.status, 0) << s_career.output;
    EXPECT_EQ(LinesStarting(s_career.output, "skate: state"), kCareerStates) << s_career.output;
}

// The intro hands over to the tutorial, whose first lesson has the skater
// ride and whose last has it grind the funbox's rail; the tutorial's end
// puts it on the ground it names, and the challenge starts it back at the
// park's start.
TEST_F(CareerRun, TheSkaterRidesTheLessonsAndStartsTheChallengeAtTheStart)
{
    const std::vector<SkaterReport> reports = skaterReports(s_career.output);
    ASSERT_EQ(reports.size(), size_t(kReports)) << s_career.output;
    EXPECT_NE(reports[kLessonOne].hash, reports[kIntro].hash) << "the skater did not move in lesson 1";
    EXPECT_GT(reports[kLessonOne].y, reports[kIntro].y + 100.0f) << "rolled ahead";
    EXPECT_EQ(reports[kLessonFour].state, "grind") << "the grind lesson's rail";
    const SkaterReport& done = reports[kOffer];
    EXPECT_NEAR(done.x, -11400.0f, 1.0f);
    EXPECT_NEAR(done.y, 2290.0f, 1.0f);
    EXPECT_NEAR(done.z, -48.0f, 1.0f);
    EXPECT_EQ(done.state, "ground") << "the tutorial's end stands on ground";
    EXPECT_EQ(reports[kChallengeStart].hash, reports[kIntro].hash) << "the challenge starts at the park's start";
    EXPECT_NE(reports[kStopped].hash, reports[kChallengeStart].hash) << "the challenge was ridden";
}

const Shot kCareerShots[] = {
    { "career-tutorial", "the first lesson's box over the park" },
    { "career-challenge", "the score challenge's timer and a combo on the HUD" },
    { "career-reward", "the deck the won challenge unlocked" },
};

TEST_F(CareerRun, ItsShotsMatchTheirReferences)
{
    for (const Shot& shot : kCareerShots) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(shotMatches(*s_folder, shot));
    }
}

} // namespace
} // namespace e2e
