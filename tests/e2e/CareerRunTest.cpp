// Career as a player starts it from a fresh save (career.script): from the
// title screen into the park, the intro's dialog, the tutorial's four
// lessons, the score challenge offered at the tutorial's end and lost, the
// NPC whose mark leads back to it, met again by grinding the rail of the
// box that leads there and riding into its zone, the challenge won there
// and its reward. The script runs once in English and
// once in Japanese, each headless run serving every check of its suite;
// the ride is the same in both, and the shots of every step are compared
// with their references.

#include "CareerLayout.h"
#include "ParkLayout.h"
#include "SkaterReports.h"

#include <cmath>
#include <memory>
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
    kLost,
    kBoxGrind,
    kMet,
    kSecondStart,
    kStopped,
    kRewardAway,
    kReports,
};

// The script's shots, one a step.
const Shot kCareerShots[] = {
    { "career-intro", "the intro's dialog on its panel" },
    { "career-tutorial", "the first lesson's box" },
    { "career-lesson", "the first lesson's clock and move at the right, Skip and Exit at the top" },
    { "career-offer", "the challenge the tutorial's end offers" },
    { "career-lost", "the lost challenge's dialog" },
    { "career-npc", "the NPC's mark ahead beyond the grind box, where the dialog sends the skater" },
    { "career-met", "the NPC met, offering the challenge again" },
    { "career-challenge", "the score challenge's timer, objective and a combo" },
    { "career-reward", "the deck the won challenge unlocked" },
};

// The script run once for a suite, on a fresh save folder, in the device
// language `Language`; the suites of the two languages run in processes
// of their own.
template <const char* Language>
class CareerIn : public ProgramRun
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        s_career = runIn(*s_folder, E2E_DIR "/career.script", Language);
    }
    static void TearDownTestSuite()
    {
        s_folder.reset();
        ProgramRun::TearDownTestSuite();
    }

    // The run went from the title into the park and on to its end cleanly.
    static void ExpectClean()
    {
        ASSERT_EQ(s_career.status, 0) << s_career.output;
        EXPECT_EQ(LinesStarting(s_career.output, "skate: state"), kCareerStates) << s_career.output;
    }

    // The intro hands over to the tutorial, whose first lesson has the
    // skater ride and whose last has it grind the funbox's rail; the
    // tutorial's end puts it on the ground it names, where the challenge is
    // offered; the challenge starts it back at the park's start, where it
    // stands until the challenge is lost. Ridden from there up the box that
    // leads to the NPC, it grinds the box's rail, rolls on into the NPC's
    // zone and stops by the NPC, and the NPC's challenge starts at the
    // park's start again.
    static void ExpectTheRide()
    {
        const std::vector<SkaterReport> reports = skaterReports(s_career.output);
        ASSERT_EQ(reports.size(), size_t(kReports)) << s_career.output;
        EXPECT_NE(reports[kLessonOne].hash, reports[kIntro].hash) << "the skater did not move in lesson 1";
        EXPECT_GT(reports[kLessonOne].y, reports[kIntro].y + 100.0f) << "rolled ahead";
        EXPECT_EQ(reports[kLessonFour].state, "grind") << "the grind lesson's rail";
        for (Report offer : { kTutorialDone, kOffer }) {
            const SkaterReport& done = reports[offer];
            EXPECT_NEAR(done.x, -11400.0f, 1.0f);
            EXPECT_NEAR(done.y, 2290.0f, 1.0f);
            EXPECT_NEAR(done.z, -48.0f, 1.0f);
            EXPECT_EQ(done.state, "ground") << "the tutorial's end stands on ground";
        }
        EXPECT_EQ(reports[kChallengeStart].hash, reports[kIntro].hash) << "the challenge starts at the park's start";
        EXPECT_EQ(reports[kLost].hash, reports[kChallengeStart].hash) << "lost standing where it started";
        const SkaterReport& grind = reports[kBoxGrind];
        const park_layout::Piece* box = park_layout::FindPiece("grindbox");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(grind.state, "grind") << "the box's rail";
        EXPECT_LT(std::hypot(grind.x - box->at[0], grind.y - box->at[1]), 100.0f) << "on the box";
        const SkaterReport& met = reports[kMet];
        EXPECT_LE(std::fabs(met.x - career_layout::kNpcX), career_layout::kNpcReach) << "stopped in the NPC's zone";
        EXPECT_LE(std::fabs(met.y - career_layout::kNpcY), career_layout::kNpcReach) << "stopped in the NPC's zone";
        EXPECT_EQ(met.state, "ground");
        EXPECT_EQ(met.speed, 0.0f) << "stopped by the NPC";
        EXPECT_EQ(reports[kSecondStart].hash, reports[kChallengeStart].hash) << "the NPC's challenge starts there too";
        EXPECT_NE(reports[kStopped].hash, reports[kSecondStart].hash) << "the challenge was ridden";
    }

    // Each shot matches its reference, "career" in its name made `prefix`.
    static void ExpectShots(const std::string& prefix)
    {
        ASSERT_EQ(s_career.status, 0) << "career.script failed (the first case shows its output)";
        for (const Shot& shot : kCareerShots) {
            SCOPED_TRACE(shot.name);
            const std::string reference = prefix + std::string(shot.name).substr(std::string("career").size());
            const testing::AssertionResult result =
                pictureCheck().matches(reference, pictureIn(*s_folder, std::string(shot.name) + ".png"));
            EXPECT_TRUE(result) << shot.shows;
        }
    }

    inline static std::unique_ptr<ScratchFolder> s_folder;
    inline static sample::Run s_career;
};

constexpr char kEnglish[] = "C";
constexpr char kJapanese[] = "ja_JP.UTF-8";
using CareerRun = CareerIn<kEnglish>;
// The same career read in Japanese plays the same.
using CareerRunJapanese = CareerIn<kJapanese>;

TEST_F(CareerRun, GoesFromTheTitleIntoTheParkCleanly)
{
    ExpectClean();
}

TEST_F(CareerRun, TheSkaterRidesTheLessonsLosesThenMeetsTheNpcAndWins)
{
    ExpectTheRide();
}

TEST_F(CareerRun, ItsShotsMatchTheirReferences)
{
    ExpectShots("career");
}

TEST_F(CareerRunJapanese, GoesFromTheTitleIntoTheParkCleanly)
{
    ExpectClean();
}

TEST_F(CareerRunJapanese, TheSkaterRidesTheLessonsLosesThenMeetsTheNpcAndWins)
{
    ExpectTheRide();
}

TEST_F(CareerRunJapanese, ItsShotsMatchTheirReferences)
{
    ExpectShots("career-japanese");
}

} // namespace
} // namespace e2e
