// The window's events as the platform's, under SDL's offscreen driver: the
// two mouse fingers (the left one dragged, the second, right or Control
// with the left, staying where it went down) and the keys, the hands'
// going to the hands while they take keys and the rest to the view.

#include "platform/runloop/RunLoop.h"
#include "platform/window/SdlEventPump.h"
#include "platform/window/SdlWindowLayer.h"
#include "platform/window/ViewEvents.h"
#include "support/LeakCheckPins.h"
#include "support/RecordingHands.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Heard = std::vector<std::string>;

// Turns the touches and keys it receives into lines of text, so a test compares order and content
// in one go; the life cycle, tilt and text input leave no trace.
class RecordingView : public platform::ViewEvents
{
public:
    void applicationWillResignActive() override { }
    void applicationDidBecomeActive() override { }
    void applicationWillTerminate() override { }
    void deviceDidRotate() override { }
    void touches(platform::TouchPhase phase, const platform::Touch* touches, int count) override
    {
        // Indexed by the phase's number, so the order must stay that of TouchPhase.
        static const char* const phases[] = { "began", "moved", "stationary", "ended", "cancelled" };
        // The casts drop fractions, so expected points are written as whole numbers.
        const auto point = [](float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); };
        for (int i = 0; i < count; ++i) {
            const platform::Touch& t = touches[i];
            log.push_back(std::string(phases[static_cast<int>(phase)]) + " " + std::to_string(t.identity) + " at " +
                          point(t.x, t.y) + " from " + point(t.previousX, t.previousY));
        }
    }
    void accelerometerDidAccelerate(double, double, double) override { }
    void key(unsigned character, unsigned, bool pressed, bool, bool) override
    {
        log.push_back(std::string("key ") + char(character) + (pressed ? " down" : " up"));
    }
    void textInput(const char*) override { }

    Heard take()
    {
        // The swap leaves the log empty, so each take returns only what came since the last one.
        Heard heard;
        heard.swap(log);
        return heard;
    }

    Heard log;
};

// A real window layer with an event pump between it and the two recorders. The pump is declared
// last and so destroyed first, before the layer, view and hands it was given.
class SdlEventPumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(layer.create("test", 320, 480));
        testsupport::pinLoadedLibraries();
        pump = std::make_unique<platform::SdlEventPump>(
            layer, view, accelerometer, [] { return platform::Presentation::LandscapeLeft; }, &hands);
        // Opening the window may queue events of its own; they are handled and dropped here so
        // that a test's log starts empty.
        pump->pump();
        view.take();
    }

    // The type decides which part of the event union is filled: a motion carries no button, so
    // callers pass 0 for it.
    void mouse(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
        // Pumped after each event, so every step is handled on its own before the next is queued.
        pump->pump();
    }
    void key(SDL_Scancode code, bool pressed)
    {
        SDL_Event e{};
        e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        // The view is told the character, not the scancode, so the event needs the key code as
        // well, as a real one has.
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
        pump->pump();
    }

    platform::SdlWindowLayer layer;
    platform::RunLoop loop;
    platform::Accelerometer accelerometer{ loop };
    RecordingView view;
    testsupport::RecordingHands hands;
    std::unique_ptr<platform::SdlEventPump> pump;
};

// Window (x, y) is the landscape view's portrait point (320 - y, x). Each
// finger's previous point is its own last one.
TEST_F(SdlEventPumpTest, TheSecondMouseFingerStaysWhereItWentDownWhileTheFirstDrags)
{
    // Left goes down at (100, 50), which is (320 - 50, 100) = (270, 100) in the view. Right goes
    // down at (120, 60), or (260, 120), and ends there although the mouse has since moved to (140,
    // 70); the middle button adds no line.
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
    mouse(SDL_MOUSEMOTION, 0, 120, 60);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 60);
    mouse(SDL_MOUSEMOTION, 0, 140, 70);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 140, 70);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 140, 70);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 140, 70);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 140, 70);
    EXPECT_EQ(view.take(),
              (Heard{ "began 1 at 270,100 from 270,100", "moved 1 at 260,120 from 270,100",
                      "began 2 at 260,120 from 260,120", "moved 1 at 250,140 from 260,120",
                      "ended 2 at 260,120 from 260,120", "ended 1 at 250,140 from 250,140" }));

    // Control is let go before the button, yet the release still ends finger 2: which finger it is
    // was settled when the button went down. The motion between logs nothing, as that finger stays
    // put.
    SDL_SetModState(KMOD_LCTRL);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    mouse(SDL_MOUSEMOTION, 0, 30, 20);
    SDL_SetModState(KMOD_NONE);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 20);
    EXPECT_EQ(view.take(), (Heard{ "began 2 at 300,10 from 300,10", "ended 2 at 300,10 from 300,10" }))
        << "Control with the left";
    EXPECT_EQ(hands.take(), Heard{});
}

// A touch screen's fingers, at fractions of the window, past the mouse's.
TEST_F(SdlEventPumpTest, TouchFingersAreTouchesOfTheirOwn)
{
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 1;
    // Fractions of the turned window, 480 by 320: (0.5, 0.25) is window point (240, 80), so view
    // point (320 - 80, 240).
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    pump->pump();
    EXPECT_EQ(view.take(), (Heard{ "began 4 at 240,240 from 240,240", "ended 4 at 240,240 from 240,240" }));
}

TEST_F(SdlEventPumpTest, TheHandsKeysGoToTheHandsWhileTheyTakeThemAndOtherKeysToTheView)
{
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_Q, true);
    hands.taking = false;
    key(SDL_SCANCODE_K, true);
    // W went down while the hands took keys, so its release still reaches them and the stick
    // returns to rest; K, pressed after they stopped, goes to the view.
    key(SDL_SCANCODE_W, false);
    EXPECT_EQ(hands.take(), (Heard{ "stick 0.00 -1.00", "stick 0.00 0.00" }));
    EXPECT_EQ(view.take(), (Heard{ "key q down", "key k down" }));
}

} // namespace
