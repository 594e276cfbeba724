// Gamepads through SDL's game-controller layer, driven by SDL's virtual
// joystick: connected, its buttons and sticks reach the hands as the
// phone's thumbs (the d-pad over the left stick, a dead zone at its rest),
// and its going lets go of what it held.

#include "platform/window/Gamepads.h"
#include "platform/window/VirtualGamepad.h"
#include "support/RecordingHands.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Heard = std::vector<std::string>;

class GamepadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(pad->attach(error)) << error;
        pump();
    }

    // The events now waiting, handled.
    void pump()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            pads.handle(e);
    }
    int button(const char* name)
    {
        int b = -1;
        EXPECT_TRUE(platform::VirtualGamepad::buttonNamed(name, b)) << name;
        return b;
    }
    void press(const char* name, bool pressed)
    {
        pad->press(button(name), pressed);
        pump();
    }
    void stick(float x, float y)
    {
        pad->stick(x, y);
        pump();
    }

    testsupport::RecordingHands hands;
    platform::Gamepads pads{ hands };
    std::unique_ptr<platform::VirtualGamepad> pad = std::make_unique<platform::VirtualGamepad>();
};

TEST_F(GamepadsTest, FaceStartAndBackButtonsHoldTheirButtons)
{
    const struct
    {
        const char* pad;
        const char* hand;
    } cases[] = { { "a", "A" }, { "b", "B" }, { "start", "Pause" }, { "back", "Back" } };
    for (const auto& c : cases) {
        press(c.pad, true);
        press(c.pad, false);
        EXPECT_EQ(hands.take(), (Heard{ std::string(c.hand) + " down", std::string(c.hand) + " up" })) << c.pad;
    }
    press("x", true);
    press("x", false);
    EXPECT_EQ(hands.take(), Heard{}) << "X is none of the thumbs'";
}

// One axis moves at a time, as each moves with an event of its own.
TEST_F(GamepadsTest, TheLeftStickPushesBeyondItsDeadZoneAndTheDPadOverridesIt)
{
    stick(0.0f, -0.2f);
    EXPECT_EQ(hands.take(), Heard{}) << "within the dead zone";
    stick(0.0f, -1.0f);
    EXPECT_EQ(hands.take(), Heard{ "stick 0.00 -1.00" });
    stick(0.0f, 0.5f);
    EXPECT_EQ(hands.take(), Heard{ "stick 0.00 0.50" });
    press("down", true);
    press("left", true);
    EXPECT_EQ(hands.take(), (Heard{ "stick 0.00 1.00", "stick -0.71 0.71" }));
    press("down", false);
    press("left", false);
    EXPECT_EQ(hands.take(), (Heard{ "stick -1.00 0.00", "stick 0.00 0.50" })) << "the stick's push again";
    stick(0.0f, 0.0f);
    EXPECT_EQ(hands.take(), Heard{ "stick 0.00 0.00" });
}

TEST_F(GamepadsTest, AGamepadThatGoesLetsGoOfWhatItHeld)
{
    press("b", true);
    stick(-1.0f, 0.0f);
    hands.take();
    pad.reset();
    pump();
    Heard heard = hands.take();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Heard{ "B up", "stick 0.00 0.00" }));
}

} // namespace
