// Touch cursors as sequences of events: what the listener hears, and in
// which order the clip's script methods run, for taps, slides, animated
// releases, disabled and plain clips, a refusing listener and two fingers;
// and where a touch lands in the movie for each screen orientation.

#include "MenuHostTestSupport.h"

#include "support/StreamCapture.h"
#include "swfplayer/root.h"

#include <initializer_list>

namespace {

using namespace menuhost;
using Lines = std::vector<std::string>;

// Sends cursor updates to a movie of buttons and compares the log of what was heard with the
// expected lines. Listener events and script commands go into one log, so its order shows that the
// listener hears an event before the script method runs. Each test starts with the movie newly
// loaded and the listener attached; tests then change the listener's answers, the clip's handlers,
// the cursor number or the viewport.
class CursorEventsTest : public MenuHostTest
{
protected:
    void SetUp() override { load("buttons.swf", ButtonsMovie()); }
};

// One step of a case: a cursor update at a button's centre (shifted by dx),
// or, with no button, one frame of the movie.
struct Step
{
    // Null makes the step a frame of the movie, and the other two fields are then not read.
    const char* button;
    int state;
    // In pixels. The squares are 40 wide, so a shift of 5 from the centre stays on the same
    // button.
    float dx = 0;
};

// Each event once to the listener, then to the clip's script method (none
// for null).
Lines both(const char* clip, std::initializer_list<std::pair<const char*, const char*>> events)
{
    Lines lines;
    // One event gives two lines, such as "press btn_a c0" and "script onPress btn_a". The cursor
    // is written as c0, so the helper suits only tests with the first finger.
    for (const auto& e : events) {
        lines.push_back(std::string(e.first) + " " + clip + " c0");
        if (e.second)
            lines.push_back(std::string("script ") + e.second + " " + clip);
    }
    return lines;
}

TEST_F(CursorEventsTest, SequencesOfOneFinger)
{
    // The first three events come from the touch going down, the last two from lifting it on the
    // same button.
    const Lines tap = both("btn_play",
                           { { "focus_in", "on_focus_in" },
                             { "roll_over", "onRollOver" },
                             { "press", "onPress" },
                             { "release", "onRelease" },
                             { "clicked", "on_clicked" } });
    // The same tap without the click, which this button holds back until its release animation has
    // stopped.
    const Lines animatedTap = both("btn_anim",
                                   { { "focus_in", "on_focus_in" },
                                     { "roll_over", "onRollOver" },
                                     { "press", "onPress" },
                                     { "release", "onRelease" } });
    Lines animatedClick = animatedTap;
    animatedClick.push_back("clicked btn_anim c0");
    animatedClick.push_back("script on_clicked btn_anim");
    // After the press the button keeps the finger: it still hears a move while the finger is over
    // the other button, and the lift there reaches it as a release outside. Moves have no script
    // method in the movie, hence the null.
    const Lines slideA = both("btn_a",
                              { { "focus_in", "on_focus_in" },
                                { "roll_over", "onRollOver" },
                                { "press", "onPress" },
                                { "move", nullptr },
                                { "roll_out", "onRollOut" },
                                { "move", nullptr },
                                { "release_outside", "onReleaseOutside" },
                                { "focus_out", "on_focus_out" } });
    const struct
    {
        const char* what;
        std::vector<Step> steps;
        const char* about;
        Lines expected;
    } cases[] = {
        { "a tap", { { "btn_play", 1 }, { "btn_play", 0 } }, "btn_play", tap },
        { "a tap on an animated release waits for the clip to stop",
          { { "btn_anim", 1 }, { "btn_anim", 0 } },
          "btn_anim",
          animatedTap },
        { "the click comes in the frame that stops the clip",
          { { "btn_anim", 1 }, { "btn_anim", 0 }, { nullptr, 0 }, { nullptr, 0 }, { nullptr, 0 } },
          "btn_anim",
          animatedClick },
        { "a press elsewhere drops the waiting click",
          { { "btn_anim", 1 }, { "btn_anim", 0 }, { "btn_play", 1 }, { nullptr, 0 }, { nullptr, 0 } },
          "btn_anim",
          [&] {
              // The press on the other button takes focus and roll-over away. The two frames that
              // follow would have stopped the clip, yet no click may appear.
              Lines l = animatedTap;
              l.push_back("focus_out btn_anim c0");
              l.push_back("script on_focus_out btn_anim");
              l.push_back("roll_out btn_anim c0");
              l.push_back("script onRollOut btn_anim");
              return l;
          }() },
        { "a slide from one button onto another",
          { { "btn_a", 1 }, { "btn_a", 1, 5 }, { "btn_b", 1 }, { "btn_b", 0 } },
          "btn_a",
          slideA },
        { "the button slid onto only hears the finger roll over",
          { { "btn_a", 1 }, { "btn_a", 1, 5 }, { "btn_b", 1 }, { "btn_b", 0 } },
          "btn_b",
          { "roll_over btn_b c0", "script onRollOver btn_b" } },
        { "a hovering cursor that is not down moves nothing",
          { { "btn_a", 0 }, { "btn_a", 0, 5 } },
          "btn_a",
          both("btn_a", { { "focus_in", "on_focus_in" }, { "roll_over", "onRollOver" } }) },
        { "a disabled button", { { "btn_x", 1 }, { "btn_x", 0 } }, "btn_x", {} },
        { "a clip without btn and no handler", { { "plain", 1 }, { "plain", 0 } }, "plain", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new movie for each case, so that no focus, pressed button or half-played clip carries
        // over.
        load("buttons.swf", ButtonsMovie());
        for (const Step& step : c.steps) {
            if (!step.button) {
                // A frame lasts 33.3 ms at 30 a second; cut to 33 and raised by one, 34 ms is
                // enough to pass one frame.
                fx->Update(int(kFrameMs) + 1, false);
                continue;
            }
            const auto at = centre(step.button);
            touch(0, at.first + step.dx, at.second, step.state);
        }
        EXPECT_EQ(listener.about(c.about), c.expected);
        // The listener belongs to the fixture and outlives the reload, so its lines would
        // otherwise count in the next case.
        listener.log.clear();
    }
}

TEST_F(CursorEventsTest, APlainClipTakesTouchesOnceAScriptGaveItAHandler)
{
    // Without handlers the clip is passed over. The movie is not reloaded afterwards, so the
    // second tap shows that handlers are noticed on a clip already on the stage.
    tap("plain");
    EXPECT_TRUE(listener.about("plain").empty());
    ASSERT_TRUE(fx->InvokeASCallback("_root", "arm", nullptr, 0));
    tap("plain");
    EXPECT_EQ(listener.about("plain"),
              both("plain",
                   { { "focus_in", "on_focus_in" },
                     { "roll_over", "onRollOver" },
                     { "press", "onPress" },
                     { "release", "onRelease" },
                     { "clicked", "on_clicked" } }));
}

TEST_F(CursorEventsTest, ADisabledButtonNeverTakesTheFocus)
{
    const auto at = centre("btn_x");
    touch(0, at.first, at.second, 1);
    // Whatever else may hold the focus, or nothing at all, is accepted here.
    EXPECT_NE(fx->GetFocus(0), fx->Find("btn_x"));
}

TEST_F(CursorEventsTest, ARefusingListenerKeepsFocusRollsAndReleasesAway)
{
    // The listener answers no to CanHandleEvent, so nothing is sent to it, no script runs and the
    // focus stays empty.
    listener.agree = false;
    tap("btn_play");
    EXPECT_TRUE(listener.about("btn_play").empty());
    EXPECT_EQ(fx->GetFocus(0), nullptr);
}

TEST_F(CursorEventsTest, AHandledEventRunsNoScript)
{
    // The listener marks each event as handled, which is what keeps the script lines out of the
    // log; the five events themselves still come in their usual order.
    listener.handle = true;
    tap("btn_play");
    EXPECT_EQ(listener.about("btn_play"),
              (Lines{ "focus_in btn_play c0", "roll_over btn_play c0", "press btn_play c0", "release btn_play c0",
                      "clicked btn_play c0" }));
}

std::vector<std::string>& heardCommands()
{
    // Kept outside the test because the callback captures nothing and needs a place it can reach
    // by itself. The list lives as long as the program, so a user has to clear it first.
    static std::vector<std::string> commands;
    return commands;
}

TEST_F(CursorEventsTest, WithoutAListenerEventsGoStraightToTheScripts)
{
    // Nobody would hear the scripts' commands: they are taken in place of the
    // layer's handler.
    heardCommands().clear();
    swfplayer::register_fscommand_callback(
        [](swfplayer::character*, const char* command, const char*) { heardCommands().push_back(command); });
    fx->SetEventListener(nullptr);
    tap("btn_play");
    // Only the command names are kept. They follow the order of an ordinary tap, so the scripts do
    // not depend on a listener being there.
    EXPECT_EQ(heardCommands(), (Lines{ "on_focus_in", "onRollOver", "onPress", "onRelease", "on_clicked" }));
}

TEST_F(CursorEventsTest, TwoFingersKeepTwoFocuses)
{
    const auto a = centre("btn_a");
    const auto b = centre("btn_b");
    // Both fingers are down before either lifts, so the second press must not take the first one's
    // focus.
    touch(0, a.first, a.second, 1);
    touch(1, b.first, b.second, 1);
    EXPECT_EQ(fx->GetFocus(0), fx->Find("btn_a"));
    EXPECT_EQ(fx->GetFocus(1), fx->Find("btn_b"));
    // Lifted in the opposite order, so each release has to be matched to its own cursor and not to
    // the latest press.
    touch(1, b.first, b.second, 0);
    touch(0, a.first, a.second, 0);
    const Lines released = { "release btn_b c1", "clicked btn_b c1", "release btn_a c0", "clicked btn_a c0" };
    Lines events;
    for (const std::string& line : listener.log) {
        // Compares the start of the line, which leaves script lines out. "release_outside" would
        // be let in as well and fail the comparison.
        if (line.rfind("release", 0) == 0 || line.rfind("clicked", 0) == 0)
            events.push_back(line);
    }
    EXPECT_EQ(events, released);
}

TEST_F(CursorEventsTest, CursorsOutsideZeroToThreeAreRefused)
{
    // The values just past each end of the range. Each prints one error and sends the listener
    // nothing.
    const std::string logged = testsupport::PrintedBy([&] {
                                   touch(4, 40, 40, 1);
                                   touch(-1, 40, 40, 1);
                               }).err;
    EXPECT_EQ(logged,
              "ERROR: Flash cursor 4 refused: cursors are 0 to 3\n"
              "ERROR: Flash cursor -1 refused: cursors are 0 to 3\n");
    EXPECT_TRUE(listener.log.empty());
}

// A quarter turn shows the movie's width along the screen's height: the
// right edge of a 320 x 480 viewport is then the movie's height.
TEST_F(CursorEventsTest, TheOrientationDecidesWhichMovieSideTheViewportSpans)
{
    // The movie is 480 x 320 and the touch is at the far corner of the viewport. Unturned, 320 of
    // 320 across becomes 480 and 480 of 480 down becomes 320; after a quarter turn the sides swap
    // and the corner reads 320, 480. A half turn spans the same sides as none.
    const struct
    {
        engine::video::E_ORTHO_ORIENTATION orientation;
        int x, y;
    } cases[] = { { engine::video::EOO_0, 480, 320 },
                  { engine::video::EOO_90, 320, 480 },
                  { engine::video::EOO_180, 480, 320 },
                  { engine::video::EOO_270, 320, 480 } };
    fx->SetViewport(0, 0, 320, 480);
    for (const auto& c : cases) {
        driver.setOrthoOrientation(c.orientation);
        touch(0, 320, 480, 1);
        int x = 0;
        int y = 0;
        int buttons = 0;
        // Reads back the position in the movie's own pixels, after the viewport and orientation
        // have been applied.
        fx->GetRoot()->get_mouse_state(&x, &y, &buttons);
        EXPECT_EQ(x, c.x) << c.orientation;
        EXPECT_EQ(y, c.y) << c.orientation;
    }
}

} // namespace

namespace {

// Scripted taps find a clip's centre in screen pixels, the cursors' space,
// whatever the viewport's place and scale; a touch there hits the clip.
TEST_F(CursorEventsTest, ScreenCentresOfClipsAreWhereCursorsHitThem)
{
    // The second viewport is moved and doubled: the centre of "btn_play", 40, 40 in the movie, is
    // expected at 10 + 80 = 90 across and 20 + 80 = 100 down.
    const struct
    {
        int x0, y0, width, height;
    } viewports[] = { { 0, 0, 480, 320 }, { 10, 20, 960, 640 } };
    for (const auto& v : viewports) {
        fx->SetViewport(v.x0, v.y0, v.width, v.height);
        // One factor serves both directions because both viewports keep the movie's 3 to 2 shape;
        // a viewport of another shape would need a second one.
        const float scale = float(v.width) / 480.0f;
        for (const char* name : { "btn_play", "btn_a", "plain" }) {
            float x = -1, y = -1;
            ASSERT_TRUE(fx->GetScreenCentre(name, x, y)) << name;
            EXPECT_FLOAT_EQ(x, v.x0 + centre(name).first * scale) << name;
            EXPECT_FLOAT_EQ(y, v.y0 + centre(name).second * scale) << name;
        }
        // Without this the press found in the first viewport would satisfy the check in the
        // second.
        listener.log.clear();
        float x = 0, y = 0;
        ASSERT_TRUE(fx->GetScreenCentre("btn_b", x, y));
        touch(0, x, y, 1);
        touch(0, x, y, 0);
        // Only the press is looked for, since the movie is not reloaded between the viewports and
        // focus or roll-over may remain from the first.
        EXPECT_NE(std::find(listener.log.begin(), listener.log.end(), "press btn_b c0"), listener.log.end());
    }
    // An unknown name returns false and leaves the caller's value as it was.
    float x = 7, y = 7;
    EXPECT_FALSE(fx->GetScreenCentre("btn_missing", x, y));
    EXPECT_FLOAT_EQ(x, 7);
}

} // namespace
