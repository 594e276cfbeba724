// Three free rides in the sample park as a player takes them, from the
// title screen and back (ride.script): the first grinds the funbox's rail
// and airs out of the quarter pipe, the second ollies into the north wall
// and falls, the third rides to the light pole and replays it. One
// headless run whose output and shots
// serve every check, then the same script again headless and in a window,
// which must print the same states and skater hashes. The plain ride prints
// the game's lines on standard output and no developer trace on standard
// error; a short run with --verbose shows them there.

#include "ParkLayout.h"
#include "SkaterReports.h"
#include "RideLayout.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace e2e {
namespace {

using namespace ride_layout;

const Lines kStates = {
    "skate: state GSSplash",         "skate: state GSSplash ready",   "skate: state GSMainMenu",
    "skate: state GSMainMenu ready", "skate: state GS3DStuff",        "skate: state GS3DStuff ready",
    "skate: state GSMainMenu",       "skate: state GSMainMenu ready", "skate: state GS3DStuff",
    "skate: state GS3DStuff ready",  "skate: state GSMainMenu",       "skate: state GSMainMenu ready",
    "skate: state GS3DStuff",        "skate: state GS3DStuff ready",  "skate: state GSMainMenu",
    "skate: state GSMainMenu ready",
};
// What every ride's start and taps print on standard output, word for word.
const Lines kPrints = { ">>>>>>>>>>>>>>>>>> started", "---------UpdateAutoOrientation()", "+++++++++touchBegan",
                        "+++++++++touchEnded" };
// How far up the script pushes the stick from the d-pad's home, pixels.
constexpr int kPush = 40;

const park_layout::Piece& PieceNamed(const std::string& name)
{
    if (const park_layout::Piece* piece = park_layout::FindPiece(name))
        return *piece;
    ADD_FAILURE() << "the park has no piece " << name;
    return park_layout::Pieces().front();
}

class RideRun : public ProgramRun
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        s_ride = runIn(*s_folder, E2E_DIR "/ride.script");
    }
    static void TearDownTestSuite()
    {
        s_folder.reset();
        ProgramRun::TearDownTestSuite();
    }

    // The headless ride, its folder with the shots.
    inline static std::unique_ptr<ScratchFolder> s_folder;
    inline static sample::Run s_ride;
};

TEST_F(RideRun, ThreeRidesGoFromTheTitleToTheParkAndBackCleanly)
{
    ASSERT_EQ(s_ride.status, 0) << s_ride.output;
    EXPECT_EQ(LinesStarting(s_ride.output, "skate: state"), kStates) << s_ride.output;
    EXPECT_TRUE(showsTheTitle(pictureIn(*s_folder, "back.png"))) << "the title screen after the first ride";
}

// A plain ride prints the game's lines on standard output, and tells about
// itself on standard error: every line there an error, a warning or
// information (the script's reports among it), by its tag; no trace.
TEST_F(RideRun, APlainRidePrintsOnStandardOutputAndTellsNoTraceOnStandardError)
{
    ASSERT_EQ(s_ride.status, 0) << s_ride.output;
    std::istringstream out(s_ride.out);
    Lines printed;
    for (std::string line; std::getline(out, line);)
        printed.push_back(line);
    for (const std::string& print : kPrints)
        EXPECT_NE(std::find(printed.begin(), printed.end(), print), printed.end()) << print << " missing in\n"
                                                                                   << s_ride.out;
    EXPECT_EQ(LinesStarting(s_ride.out, "skate: "), Lines{}) << s_ride.out;
    EXPECT_EQ(LinesStarting(s_ride.out, "WARNING: "), Lines{}) << s_ride.out;
    EXPECT_EQ(sample::UntaggedLines(s_ride.err), Lines{}) << s_ride.err;
}

// --verbose adds the developer traces on standard error, untagged: the
// engine's information among them.
TEST_F(RideRun, VerboseShowsTheTracesOnStandardError)
{
    folder.write("start.script", "wait-state GSMainMenu\n");
    const sample::Run verbose = runIn(folder, folder.file("start.script"), "C", View::Headless, "", "--verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    const Lines renderer = LinesStarting(verbose.err, "Using renderer: ");
    ASSERT_EQ(renderer.size(), 1u) << verbose.err;
    const Lines traces = sample::UntaggedLines(verbose.err);
    EXPECT_NE(std::find(traces.begin(), traces.end(), renderer.front()), traces.end()) << verbose.err;
    EXPECT_EQ(LinesStarting(s_ride.err, "Using renderer: "), Lines{}) << s_ride.err;
}

// Each ride reports at its start and after riding (the first also on the
// rail and in the air, the second in its fall): the second ride too, so
// leaving a game dropped nothing a new one needs.
TEST_F(RideRun, TheSkaterRidesAwayFromItsStartInBothRides)
{
    const std::vector<SkaterReport> reports = skaterReports(s_ride.output);
    ASSERT_EQ(reports.size(), 7u) << s_ride.output;
    const struct
    {
        size_t start, end;
        long steps;
    } rides[] = { { 0, 3, 240 }, { 4, 5, 120 } };
    for (const auto& ride : rides) {
        SCOPED_TRACE(ride.start);
        const SkaterReport& start = reports[ride.start];
        const SkaterReport& end = reports[ride.end];
        EXPECT_GE(end.steps - start.steps, ride.steps);
        EXPECT_NE(end.hash, start.hash) << "the skater did not move";
    }
    EXPECT_EQ(reports[4].hash, reports[0].hash) << "both rides start at the level's start";
}

// Holding B, the skater ollies onto the funbox and grinds its rail; with B
// let go it rides up the quarter pipe and flies out above its coping.
TEST_F(RideRun, TheFirstRideGrindsTheFunboxRailAndAirsOutOfTheQuarterPipe)
{
    const std::vector<SkaterReport> reports = skaterReports(s_ride.output);
    ASSERT_EQ(reports.size(), 7u) << s_ride.output;
    const park_layout::Piece& funbox = PieceNamed("funbox");
    ASSERT_EQ(funbox.rails.size(), 1u);
    const std::vector<park_layout::Point>& rail = funbox.rails[0].points;
    const SkaterReport& grind = reports[1];
    EXPECT_EQ(grind.state, "grind");
    EXPECT_NEAR(grind.x, funbox.at[0] + rail[0][0], 10.0f);
    EXPECT_NEAR(grind.z, funbox.at[2] + rail[0][2], 10.0f);
    EXPECT_GT(grind.y, funbox.at[1] + rail.front()[1]);
    EXPECT_LT(grind.y, funbox.at[1] + rail.back()[1]);

    const park_layout::Piece& pipe = PieceNamed("quarterpipe");
    ASSERT_EQ(pipe.rails.size(), 1u);
    const SkaterReport& air = reports[2];
    EXPECT_EQ(air.state, "air");
    EXPECT_GT(air.z, pipe.at[2] + pipe.rails[0].points[0][2] + 100.0f) << "well above the coping";
    EXPECT_EQ(air.clip, "ollie_max__loop") << "tucked in the air, off the ramp without a jump";
    EXPECT_EQ(reports[3].state, "ground") << "landed";
}

// An ollie into the north wall: the skater falls off it, and the shot shows
// it fallen, whole, on the ground at the wall's foot, the screen dipping to
// black; then the skater is back on his board, the camera behind him.
TEST_F(RideRun, TheSecondRideBailsOffTheNorthWall)
{
    const std::vector<SkaterReport> reports = skaterReports(s_ride.output);
    ASSERT_EQ(reports.size(), 7u) << s_ride.output;
    const park_layout::Piece& wall = PieceNamed("wall_north");
    const SkaterReport& fall = reports[6];
    EXPECT_EQ(fall.state, "bail");
    EXPECT_NEAR(fall.y, wall.at[1], 100.0f) << "at the wall";
    EXPECT_NEAR(fall.z, 0.0f, 5.0f) << "down on the ground";
    EXPECT_TRUE(shotMatches(*s_folder, { "ride-bail", "the skater fallen at the foot of the north wall" }));
    EXPECT_TRUE(shotMatches(*s_folder, { "ride-respawn", "the skater back on his board, the camera behind him" }));
}

// The light pole in the park's north-east corner stands opaque in grey
// steel with its arm and lamp head, in the ride and in its replay.
TEST_F(RideRun, TheThirdRideShowsTheLightPoleInTheRideAndInItsReplay)
{
    ASSERT_EQ(s_ride.status, 0) << s_ride.output;
    EXPECT_TRUE(shotMatches(*s_folder, { "ride-pole", "the light pole in the park's north-east corner" }));
    EXPECT_TRUE(shotMatches(*s_folder, { "replay-pole", "the light pole in the ride's replay" }));
}

// Standing at the start and riding with the stick pushed.
TEST_F(RideRun, TheRideShowsTheParkUnderTheHud)
{
    const struct
    {
        const char* shot;
        int push;
    } shots[] = { { "start.png", 0 }, { "ride.png", kPush } };
    for (const auto& s : shots) {
        SCOPED_TRACE(s.shot);
        const Picture ride = pictureIn(*s_folder, s.shot);
        ASSERT_EQ(ride.width, packkit::MenuMovieKit::kWidth);
        ASSERT_EQ(ride.height, packkit::MenuMovieKit::kHeight);
        EXPECT_TRUE(showsTheSky(ride, ride.width / 2, 60, 16));
        EXPECT_TRUE(ride.Has(ride.width / 2, 240, RgbOf(kGround), 16));
        EXPECT_TRUE(centreHas(ride, kButtonA, kButtonAFill, 8));
        const Box knob = { kDPadX + kKnob.x, kDPadY - s.push + kKnob.y, kKnob.width, kKnob.height };
        EXPECT_TRUE(centreHas(ride, knob, kKnobFill, 8)) << "the knob follows the stick's finger";
    }
}

// Fixed time makes the ride depend on its frames alone, in a window as
// headless. The window run is the second run that must match the first;
// without a window a second headless run is.
TEST_F(RideRun, TheRideGoesAlikeAgainAndInAWindow)
{
    const Lines states = LinesStarting(s_ride.output, "skate: state");
    const Lines hashes = LinesStarting(s_ride.output, "skate: skater");
    if (!canOpenAWindow()) {
        const sample::Run again = run(E2E_DIR "/ride.script");
        ASSERT_EQ(again.status, 0) << again.output;
        EXPECT_EQ(LinesStarting(again.output, "skate: skater"), hashes);
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const sample::Run window = run(E2E_DIR "/ride.script", "C", View::Window);
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_EQ(LinesStarting(window.output, "skate: state"), states) << window.output;
    EXPECT_EQ(LinesStarting(window.output, "skate: skater"), hashes) << window.output;
}

} // namespace
} // namespace e2e
