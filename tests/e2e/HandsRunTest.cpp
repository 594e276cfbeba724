// The phone's two thumbs on a desktop. The tutorial played with a gamepad
// alone (tutorial-pad.script, a window run whose virtual gamepad the window's
// events bring in as a real one's) to the challenge list its end offers,
// where the stick pushed on the list or on a challenge's page rides off once
// the screen has closed (challenge-back.script, challenge-start.script), the
// list's Back and the stick ride the skater across the lot the tutorial's
// end leaves him in, and through its gate into the park
// (tutorial-end.script, tutorial-gate.script), and
// a player at a real X window (its own Xvfb, keys and buttons through the X
// test extension from the test's process, so that a press follows what it
// answers within milliseconds) who rides with the keys and the mouse: A
// ollies, stick-up and B in the air is an indy grab, B held through the
// landing a manual, B held with the right mouse button grinds the funbox's
// rail, and Escape goes back in the menus and pauses a ride. The player
// waits for the game's state log and trick reports, and for pictures of its
// window, never for a fixed time; each press in the air follows the report
// that the skater took off, and what the skater reports next tells whether
// it came in time. The same player beside a script that walks the game to
// each step (escape.script, boxes.script, stick.script, stick-tap.script)
// presses Escape on each page with a way out, holds keys, a click and the
// gamepad's A through the career's first boxes, pushes the stick during a
// bail's fade, taps it on the intro's last page and holds it as a lesson's
// box comes.

#include "InGameMenuLayout.h"
#include "ParkLayout.h"
#include "RideLayout.h"
#include "SkaterReports.h"
#include "WindowPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace e2e {
namespace {

using packkit::MenuMovieKit;

// Whether the output reports a trick of that name.
bool Reports(const std::string& output, const std::string& trick)
{
    const Lines tricks = LinesStarting(output, "skate: trick " + trick + " ");
    return !tricks.empty();
}

// The tutorial played with the gamepad alone (tutorial-pad.script), then an
// ending played on from the challenge list its end offers, in a window.
class HandsRun : public ProgramRun
{
protected:
    void SetUp() override
    {
        if (!canOpenAWindow())
            GTEST_SKIP() << "xvfb-run is not installed";
    }
    // The run of the tutorial's script followed by the ending's, written
    // into the case's folder.
    sample::Run runTutorialThen(const std::string& ending)
    {
        folder.write(ending,
                     testsupport::ReadFileBytes(E2E_DIR "/tutorial-pad.script") +
                         testsupport::ReadFileBytes(E2E_DIR "/" + ending));
        return run(folder.file(ending), "C", View::Window);
    }
    // Whether the run ended well, with no ERROR line and its nine skater
    // reports (at the start, twice under the first lesson's box, after
    // lessons 1 and 3, on lesson 4's rail, at the tutorial's end and two of
    // the ending), which it leaves in `reports`.
    static ::testing::AssertionResult endsWithItsReports(const sample::Run& run, std::vector<SkaterReport>& reports)
    {
        reports = skaterReports(run.output);
        if (run.status != 0 || !sample::ErrorLines(run.output).empty() || reports.size() != 9u)
            return ::testing::AssertionFailure()
                << "status " << run.status << ", " << reports.size() << " skater reports\n"
                << run.output;
        return ::testing::AssertionSuccess();
    }
    // Two reports of the ending: the skater standing under a challenge
    // screen with the stick pushed, then riding off once it has closed.
    static void expectRidesOffAfter(const SkaterReport& under, const SkaterReport& after, const char* screen)
    {
        EXPECT_EQ(under.speed, 0.0f) << "the skater stands under " << screen;
        EXPECT_GT(after.speed, 0.0f) << "the stick pushed on " << screen << " rides off once the stick shows";
        EXPECT_GT(after.steps, under.steps);
    }
};

// The list's Back closes it with the stick held (challenge-back.script).
TEST_F(HandsRun, TheTutorialsLessonsPassWithAGamepadAlone)
{
    const sample::Run tutorial = runTutorialThen("challenge-back.script");
    std::vector<SkaterReport> reports;
    ASSERT_TRUE(endsWithItsReports(tutorial, reports));
    EXPECT_EQ(LinesStarting(tutorial.output, "skate: gamepad: Virtual gamepad connected").size(), 1u)
        << tutorial.output;
    // The last, lesson 4's grind, on the rail along the south wall.
    for (const char* trick : { "Ollie", "Pop Shove-it", "Indy Grab", "Manual", "Bluntslide" })
        EXPECT_TRUE(Reports(tutorial.output, trick)) << trick << "\n" << tutorial.output;
    EXPECT_EQ(reports[2].steps, reports[1].steps) << "the stick's touch that turned the page started the lesson";
    EXPECT_EQ(reports[5].state, "grind") << "the grind lesson's rail";
    EXPECT_NEAR(reports[6].x, -11400.0f, 1.0f) << "where the tutorial's end puts the skater";
    EXPECT_NEAR(reports[6].y, 2290.0f, 1.0f);
    // The ending's two: under the challenge list with the stick pushed,
    // and after its Back.
    expectRidesOffAfter(reports[7], reports[8], "the challenge list");
}

// A challenge's page, whose Start starts the challenge with the stick held
// (challenge-start.script). A suite of its own, so that its run goes
// beside the one above.
class HandsOnAChallengesPage : public HandsRun
{
};

TEST_F(HandsOnAChallengesPage, TheStickPushedOnItRidesOffAsItsStartStartsTheChallenge)
{
    std::vector<SkaterReport> reports;
    ASSERT_TRUE(endsWithItsReports(runTutorialThen("challenge-start.script"), reports));
    expectRidesOffAfter(reports[7], reports[8], "the challenge's page");
}

// The tutorial's end puts the skater in the lot with the heading lesson 4
// left him; the challenge list's Back and five seconds on the stick ride
// him across its ground (tutorial-end.script).
class HandsAtTheTutorialsEnd : public HandsRun
{
};

TEST_F(HandsAtTheTutorialsEnd, FiveSecondsOnTheStickRideTheSkaterAcrossTheLotsGround)
{
    const sample::Run ride = runTutorialThen("tutorial-end.script");
    std::vector<SkaterReport> reports;
    ASSERT_TRUE(endsWithItsReports(ride, reports));
    EXPECT_EQ(LinesStarting(ride.output, "skate: bail"), Lines{}) << ride.output;
    const SkaterReport &end = reports[7], &ridden = reports[8];
    EXPECT_NEAR(end.x, -11400.0f, 1.0f) << "where the tutorial's end puts the skater";
    EXPECT_NEAR(end.y, 2290.0f, 1.0f);
    EXPECT_GT(std::hypot(ridden.x - end.x, ridden.y - end.y), 500.0f) << "ridden away from there";
    EXPECT_NEAR(ridden.z, -48.0f, 2.0f) << "on the lot's ground";
    EXPECT_EQ(ridden.state, "ground");
    EXPECT_GT(ridden.speed, 0.0f);
}

// Turned towards the lot's gate and ridden through it, the skater comes
// out in front of the park's west wall, riding into the park at his speed
// (tutorial-gate.script).
class HandsAtTheLotsGate : public HandsRun
{
};

TEST_F(HandsAtTheLotsGate, RidingThroughItBringsTheSkaterIntoTheParkAtHisSpeed)
{
    std::vector<SkaterReport> reports;
    ASSERT_TRUE(endsWithItsReports(runTutorialThen("tutorial-gate.script"), reports));
    const SkaterReport &before = reports[7], &after = reports[8];
    EXPECT_GT(before.x, -11000.0f) << "on the road east towards the gate";
    EXPECT_NEAR(before.y, 2290.0f, 100.0f);
    EXPECT_NEAR(before.z, -48.0f, 2.0f);
    const std::vector<park_layout::Opening>& openings = park_layout::Openings();
    const auto wayOut = std::find_if(openings.begin(), openings.end(),
                                     [](const park_layout::Opening& opening) { return opening.zone == "warp_start"; });
    ASSERT_NE(wayOut, openings.end());
    const park_layout::Point exit = park_layout::InFrontOf(*wayOut, 200);
    EXPECT_GT(after.x, exit[0]) << "out at the exit and on into the park";
    EXPECT_LT(after.x, park_layout::InFrontOf(*wayOut, 800)[0]);
    EXPECT_NEAR(after.y, exit[1], 10.0f) << "riding straight in";
    EXPECT_EQ(after.state, "ground");
    EXPECT_NEAR(after.speed, before.speed, 1.0f);
}

class DesktopPlayer : public ProgramRun
{
protected:
    // Rides the first ride's tricks may take, each a press late.
    static constexpr int kRides = 3;

    void SetUp() override
    {
        if (std::string(XVFB_PROGRAM).empty())
            GTEST_SKIP() << "Xvfb is not installed";
        const std::string pack = Pack();
        ASSERT_TRUE(
            player.Start(XVFB_PROGRAM, SKATE_PROGRAM,
                         { "--data", pack, "--music", pack + "music", "--documents", folder.file("Documents") }))
            << player.error();
    }

    // From the title screen, through the skater's choice, into a free ride,
    // once it has faded in: till then the ride cancels every press.
    ::testing::AssertionResult rideFromTheTitle()
    {
        using namespace mainmenu_layout;
        const Box select = RowButton(kSelectIndex);
        const auto choosing = [select](const Picture& p) { return shows(select)(p) && !showsTheTitle(p); };
        const auto modes = [](const Picture& p) { return shows(kFreeRideButton)(p) && shows(kCareerButton)(p); };
        const auto faded = [](const Picture& p) { return bool(showsTheSky(p, p.width / 2, 60, 8)); };
        const bool ridden = player.WaitForPicture(showsTheTitle, "the title") && click(kPlayButton) &&
            player.WaitForPicture(choosing, "the skater's choice") && click(select) &&
            player.WaitForPicture(modes, "the mode's choice") && click(kFreeRideButton) &&
            player.WaitForLine("skate: state GS3DStuff ready") && player.WaitForPicture(faded, "the ride");
        return ridden ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << player.error();
    }
    bool click(const Box& button) { return player.Click(button.x + button.width / 2, button.y + button.height / 2); }
    // Whether a picture shows the menu button.
    static std::function<bool(const Picture&)> shows(const Box& button)
    {
        return [button](const Picture& p) {
            return bool(centreHas(p, mainmenu_layout::SwatchOf(button), MenuMovieKit::kButtonFill, 8));
        };
    }
    // From a ride, through the pause menu's Quit, to the main menu. Escape
    // waits for the stick to let go (a touch that ends as another begins
    // may hand the new one the stick's).
    ::testing::AssertionResult leaveTheRide()
    {
        using namespace ride_layout;
        const Box home = { kDPadX + kKnob.x, kDPadY + kKnob.y, kKnob.width, kKnob.height };
        const auto atRest = [home](const Picture& p) { return bool(centreHas(p, home, kKnobFill, 8)); };
        const bool left = player.WaitForPicture(atRest, "the stick at rest") && player.Do("key Escape") &&
            player.WaitForPicture(shows(ingamemenu_layout::kQuitButton), "the pause menu") &&
            click(ingamemenu_layout::kQuitButton) && player.WaitForLine("skate: state GSMainMenu ready");
        return left ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << player.error();
    }

    enum class Try
    {
        Played,
        // A press reached the game after its moment.
        Late,
        Failed,
    };
    // Each step of the player: a command, then the skater's report it
    // brings, which must be the next one: another there means the press
    // came too late for its moment (on a loaded machine the player may lag
    // behind the game's real time). The reason of any but Played in why.
    Try play(const std::vector<std::pair<std::string, std::string>>& steps)
    {
        static const std::vector<std::string> kSkaterLines = { "skate: trick ", "skate: landed", "skate: bail" };
        for (const auto& [command, expected] : steps) {
            std::string line;
            if ((!command.empty() && !player.Do(command)) ||
                (!expected.empty() && !player.WaitForLine(kSkaterLines, line))) {
                why = "after \"" + command + "\": " + player.error();
                return Try::Failed;
            }
            if (line.compare(0, expected.size(), expected) != 0) {
                why = "after \"" + command + "\" the skater reported \"" + line + "\", not \"" + expected + "\"";
                return Try::Late;
            }
        }
        return Try::Played;
    }

    WindowPlayer player;
    std::string why;
};

TEST_F(DesktopPlayer, KeysAndMouseButtonsPlayARideAndEscapeGoesBack)
{
    ASSERT_TRUE(player.WaitForLine("skate: controls: W A S D push the stick")) << player.error();
    ASSERT_TRUE(player.WaitForLine("skate: state GSMainMenu ready")) << player.error();
    ASSERT_TRUE(player.WaitForPicture(showsTheTitle, "the title")) << player.error();
    ASSERT_TRUE(click(mainmenu_layout::kPlayButton));
    ASSERT_TRUE(player.WaitForPicture([](const Picture& p) { return !showsTheTitle(p); }, "the skater's choice"))
        << player.error();
    ASSERT_TRUE(player.Do("key Escape"));
    EXPECT_TRUE(player.WaitForPicture(showsTheTitle, "the title again")) << "Escape goes back: " << player.error();

    // The first ride: an ollie, and in its air the stick pushed up, so the
    // skater stays at the start, away from the funbox's rail (a push sets
    // off as the stick goes up on the ground); a second ollie as it lands,
    // B in its air (an indy grab), held through the landing (a manual),
    // banked as it is let go. A press that came too late is let go, and the
    // whole ride tried again from the title.
    Try tried = Try::Late;
    for (int ride = 1; tried == Try::Late; ++ride) {
        ASSERT_LE(ride, kRides) << "every ride's press came too late; the last: " << why;
        ASSERT_TRUE(rideFromTheTitle());
        tried = play({ { "key l", "skate: trick Ollie " },
                       { "keydown w", "skate: landed" },
                       { "key space", "skate: trick Ollie " },
                       { "keydown k", "skate: trick Indy Grab " },
                       { "", "skate: trick Manual " },
                       { "keyup k", "skate: landed" },
                       { "keyup w", "" } });
        ASSERT_NE(tried, Try::Failed) << why;
        if (tried == Try::Late) {
            std::printf("ride %d: %s; played again\n", ride, why.c_str());
            ASSERT_TRUE(player.Do("keyup k") && player.Do("keyup w"));
        }
        ASSERT_TRUE(leaveTheRide());
    }

    // The second ride: an ollie where it stands, then B held with the right
    // mouse button and the stick with the keys ride up the funbox and onto
    // its rail: B goes down before the stick starts the ride, so it is held
    // at the rail however late the player is.
    ASSERT_TRUE(rideFromTheTitle());
    const Box b = ride_layout::kButtonB;
    ASSERT_EQ(play({ { "key l", "skate: trick Ollie " }, { "", "skate: landed" } }), Try::Played) << why;
    ASSERT_TRUE(player.MoveTo(b.x + b.width / 2, b.y + b.height / 2));
    EXPECT_EQ(play({ { "mousedown 3", "" },
                     { "keydown w", "skate: trick Nosegrind " },
                     { "mouseup 3", "" },
                     { "keyup w", "" } }),
              Try::Played)
        << why;
    EXPECT_EQ(sample::ErrorLines(player.output()), Lines{}) << player.output();
}

// The punk's deck as the main menu's shop names it is the one his ride's
// pause menu names: the shop opens on it, and his ride is on it.
TEST_F(DesktopPlayer, ThePunksRideIsOnTheDeckHisShopsName)
{
    using namespace mainmenu_layout;
    const std::string part = "skate: menu shows part ";
    const auto shownPart = [&] { return LinesStarting(player.output(), part).back().substr(part.size()); };
    ASSERT_TRUE(player.WaitForPicture(showsTheTitle, "the title")) << player.error();
    ASSERT_TRUE(click(kPlayButton));
    ASSERT_TRUE(player.WaitForLine("skate: menu shows skater Tattoo Guy")) << player.error();
    ASSERT_TRUE(click(kRightArrow));
    ASSERT_TRUE(player.WaitForLine("skate: menu shows skater Punk")) << player.error();
    ASSERT_TRUE(click(RowButton(3))); // the shop
    ASSERT_TRUE(player.WaitForLine(part)) << player.error();
    const std::string inTheMenu = shownPart();
    // Back to the title, by the shop's and the character screen's Back.
    ASSERT_TRUE(player.Do("key Escape"));
    ASSERT_TRUE(player.WaitForPicture(shows(RowButton(kSelectIndex)), "the skater's choice")) << player.error();
    ASSERT_TRUE(player.Do("key Escape"));

    ASSERT_TRUE(rideFromTheTitle());
    ASSERT_EQ(play({ { "key l", "skate: trick Ollie " }, { "", "skate: landed" } }), Try::Played) << why;
    ASSERT_TRUE(player.Do("key Escape"));
    ASSERT_TRUE(player.WaitForPicture(shows(ingamemenu_layout::kQuitButton), "the pause menu")) << player.error();
    const Box shop = { ingamemenu_layout::kFirstButton.x,
                       ingamemenu_layout::kFirstButton.y + ingamemenu_layout::kRowStep,
                       ingamemenu_layout::kFirstButton.width, ingamemenu_layout::kFirstButton.height };
    ASSERT_TRUE(click(shop));
    ASSERT_TRUE(player.WaitForLine(part)) << player.error();
    EXPECT_EQ(shownPart(), inTheMenu);
    EXPECT_EQ(inTheMenu, "Plain Maple") << "every skater's first deck";
    EXPECT_EQ(sample::ErrorLines(player.output()), Lines{}) << player.output();
}

// A player at the window's keyboard and mouse beside a script that walks
// the game to each step and marks it with a shot (its line "skate:
// screenshot written to NAME.png"): the player acts on each mark, the
// script waits for what the action leads to.
class ScriptedPlayer : public ProgramRun
{
protected:
    void SetUp() override
    {
        if (std::string(XVFB_PROGRAM).empty())
            GTEST_SKIP() << "Xvfb is not installed";
    }
    ::testing::AssertionResult start(const std::string& script, const std::vector<std::string>& options = {})
    {
        const std::string pack = Pack();
        std::vector<std::string> arguments = { "--data", pack, "--music", pack + "music", "--input-script", script };
        arguments.insert(arguments.end(), options.begin(), options.end());
        if (player.Start(XVFB_PROGRAM, SKATE_PROGRAM, arguments))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << player.error();
    }
    // The next mark is the step's, then the inputs, in order.
    ::testing::AssertionResult atMark(const std::string& step, const std::vector<std::string>& inputs)
    {
        std::string line;
        if (!player.WaitForLine({ "skate: screenshot written to" }, line))
            return ::testing::AssertionFailure() << "at " << step << ": " << player.error();
        const std::string name = step + ".png";
        if (line.size() < name.size() || line.compare(line.size() - name.size(), name.size(), name) != 0)
            return ::testing::AssertionFailure() << "the mark of " << step << " is \"" << line << "\"";
        for (const std::string& input : inputs)
            if (!player.Do(input))
                return ::testing::AssertionFailure() << "at " << step << ": " << player.error();
        return ::testing::AssertionSuccess();
    }

    WindowPlayer player;
};

// The music pages from the title and from the pause menu (inside an
// artist's songs, where their Previous list would only go up a list), the
// overlay's text entry, being typed into, the catalogue and the map:
// Escape leaves each page by its way out (escape.script waits for where
// each leads). The stick, held while the map hides it, pushes once the
// map is gone.
TEST_F(ScriptedPlayer, EscapeLeavesEachPageByItsWayOut)
{
    ASSERT_TRUE(start(E2E_DIR "/escape.script"));
    for (const char* step :
         { "escape-music", "escape-text", "escape-login", "escape-catalogue", "escape-pause-music", "escape-pause" })
        ASSERT_TRUE(atMark(step, { "key Escape" }));
    ASSERT_TRUE(atMark("escape-map", { "keydown w", "key Escape" }));
    ASSERT_TRUE(atMark("escape-done", { "keyup w" }));
    // The stick held while the map hid it pushes once the map is gone.
    const std::vector<SkaterReport> reports = skaterReports(player.output());
    ASSERT_EQ(reports.size(), 2u) << player.output();
    EXPECT_EQ(reports[0].speed, 0.0f) << "standing at the start";
    EXPECT_GT(reports[1].speed, 0.0f) << "pushed off by the stick";
    EXPECT_EQ(LinesStarting(player.output(), "skate: overlay"),
              (Lines{ "skate: overlay 4", "skate: overlay 7", "skate: overlay 4" }));
    EXPECT_EQ(sample::ErrorLines(player.output()), Lines{}) << player.output();
}

// The keys, a click and the gamepad's A that go on past the career's first
// boxes, held while A shows again (boxes.script): none of them ollies, and
// A tapped afterwards does.
TEST_F(ScriptedPlayer, ThePressesThatCloseBoxesDoNotAlsoOllie)
{
    using ride_layout::kButtonA;
    ASSERT_TRUE(start(E2E_DIR "/boxes.script"));
    ASSERT_TRUE(atMark("boxes-intro", { "keydown l" }));
    ASSERT_TRUE(atMark("boxes-intro-held", { "keyup l" }));
    ASSERT_TRUE(atMark("boxes-first", { "keydown space" }));
    ASSERT_TRUE(atMark("boxes-first-held", { "keyup space" }));
    ASSERT_TRUE(player.MoveTo(kButtonA.x + kButtonA.width / 2, kButtonA.y + kButtonA.height / 2));
    ASSERT_TRUE(atMark("boxes-second", { "mousedown 1" }));
    ASSERT_TRUE(atMark("boxes-lesson-box", { "mouseup 1" }));
    ASSERT_TRUE(atMark("boxes-lesson-box-held", { "keydown l" }));
    ASSERT_TRUE(atMark("boxes-lesson", { "keyup l" }));
    ASSERT_TRUE(atMark("boxes-done", {}));
    const Lines tricks = LinesStarting(player.output(), "skate: trick ");
    ASSERT_EQ(tricks.size(), 1u) << player.output();
    EXPECT_EQ(tricks[0].rfind("skate: trick Ollie ", 0), 0u) << tricks[0];
    EXPECT_EQ(sample::ErrorLines(player.output()), Lines{}) << player.output();
}

// W pressed while a bail's fade hides the stick and the world takes no
// input (stick.script, on the fixed clock, so that the bail comes as in
// ride.script): once the skater stands again, the stick pushes him off.
TEST_F(ScriptedPlayer, TheStickPressedDuringABailsFadePushesAfterTheRespawn)
{
    ASSERT_TRUE(start(E2E_DIR "/stick.script", { "--fixed-time" }));
    ASSERT_TRUE(atMark("stick-bail", { "keydown w" }));
    ASSERT_TRUE(atMark("stick-done", { "keyup w" }));
    const std::vector<SkaterReport> reports = skaterReports(player.output());
    ASSERT_EQ(reports.size(), 1u) << player.output();
    EXPECT_EQ(reports[0].state, "ground");
    EXPECT_GT(reports[0].speed, 0.0f) << "pushed off by the stick";
    EXPECT_EQ(sample::ErrorLines(player.output()), Lines{}) << player.output();
}

// S tapped at the window's keyboard on the intro's last page
// (stick-tap.script): the page turns, and the first lesson's box, which
// shows the stick again while S is still down, waits for a touch of its
// own. W held from the ride as the next lesson's box comes starts that
// lesson at once.
TEST_F(ScriptedPlayer, AStickKeysTapOnTheIntrosLastPageLeavesTheFirstLessonsBoxWaiting)
{
    ASSERT_TRUE(start(E2E_DIR "/stick-tap.script"));
    ASSERT_TRUE(atMark("tap-last-page", { "keydown s" }));
    ASSERT_TRUE(atMark("tap-box", { "keyup s" }));
    ASSERT_TRUE(atMark("tap-ride", { "keydown w" }));
    ASSERT_TRUE(atMark("tap-started", { "keyup w" })) << "the held stick starts the next lesson";
    const std::vector<SkaterReport> reports = skaterReports(player.output());
    ASSERT_EQ(reports.size(), 2u) << player.output();
    EXPECT_EQ(reports[1].steps, reports[0].steps) << "the game went on under the box: the lesson started";
    EXPECT_EQ(sample::ErrorLines(player.output()), Lines{}) << player.output();
}

} // namespace
} // namespace e2e
