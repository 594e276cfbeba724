// The keyboard's hands: W A S D push the stick (diagonals as far as a
// straight push, opposite keys cancelling), two keys share A, a key's
// repeats and the keys the hands did not take (while typing) stay out.

#include "platform/window/HandKeys.h"
#include "support/RecordingHands.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Heard = std::vector<std::string>;

struct Step
{
    SDL_Scancode key;
    bool pressed;
    Heard heard;
};

void play(platform::HandKeys& keys, testsupport::RecordingHands& hands, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(SDL_GetScancodeName(step.key)) + (step.pressed ? " down" : " up"));
        EXPECT_TRUE(keys.key(step.key, step.pressed, hands));
        EXPECT_EQ(hands.take(), step.heard);
    }
}

TEST(HandKeys, WasdPushesTheStickStraightOrDiagonallyAndOppositeKeysCancel)
{
    platform::HandKeys keys;
    testsupport::RecordingHands hands;
    play(keys, hands,
         { { SDL_SCANCODE_W, true, { "stick 0.00 -1.00" } },
           { SDL_SCANCODE_D, true, { "stick 0.71 -0.71" } },
           { SDL_SCANCODE_S, true, { "stick 1.00 0.00" } },
           { SDL_SCANCODE_W, false, { "stick 0.71 0.71" } },
           { SDL_SCANCODE_A, true, { "stick 0.00 1.00" } },
           { SDL_SCANCODE_D, false, { "stick -0.71 0.71" } },
           { SDL_SCANCODE_S, false, { "stick -1.00 0.00" } },
           { SDL_SCANCODE_A, false, { "stick 0.00 0.00" } } });
}

TEST(HandKeys, EachButtonKeyHoldsItsButtonAndTwoKeysShareA)
{
    platform::HandKeys keys;
    testsupport::RecordingHands hands;
    play(keys, hands,
         { { SDL_SCANCODE_L, true, { "A down" } },
           { SDL_SCANCODE_SPACE, true, {} },
           { SDL_SCANCODE_L, false, {} },
           { SDL_SCANCODE_SPACE, false, { "A up" } },
           { SDL_SCANCODE_K, true, { "B down" } },
           { SDL_SCANCODE_RETURN, true, { "Pause down" } },
           { SDL_SCANCODE_ESCAPE, true, { "Back down" } },
           { SDL_SCANCODE_ESCAPE, false, { "Back up" } },
           { SDL_SCANCODE_RETURN, false, { "Pause up" } },
           { SDL_SCANCODE_K, false, { "B up" } } });
}

TEST(HandKeys, RepeatsAreTakenSilentlyAndOtherKeysAreNotTheHands)
{
    platform::HandKeys keys;
    testsupport::RecordingHands hands;
    EXPECT_TRUE(keys.key(SDL_SCANCODE_K, true, hands));
    EXPECT_TRUE(keys.key(SDL_SCANCODE_K, true, hands));
    EXPECT_EQ(hands.take(), Heard{ "B down" });
    for (SDL_Scancode other : { SDL_SCANCODE_Q, SDL_SCANCODE_UP, SDL_SCANCODE_F5, SDL_SCANCODE_TAB })
        EXPECT_FALSE(keys.key(other, true, hands)) << SDL_GetScancodeName(other);
    EXPECT_EQ(hands.take(), Heard{});
}

// Typing keeps its keys, their releases too; a key held before the typing
// began still comes up.
TEST(HandKeys, KeysPressedWhileTheHandsTakeNoneStayOutUntilTheyComeUp)
{
    platform::HandKeys keys;
    testsupport::RecordingHands hands;
    EXPECT_TRUE(keys.key(SDL_SCANCODE_W, true, hands));
    hands.taking = false;
    EXPECT_FALSE(keys.key(SDL_SCANCODE_L, true, hands));
    hands.taking = true;
    EXPECT_FALSE(keys.key(SDL_SCANCODE_L, false, hands));
    hands.taking = false;
    EXPECT_TRUE(keys.key(SDL_SCANCODE_W, false, hands));
    EXPECT_EQ(hands.take(), (Heard{ "stick 0.00 -1.00", "stick 0.00 0.00" }));
}

// Escape types nothing: it goes back while the other keys type, and only
// hands that take no key at all (a developer's run) leave it out.
TEST(HandKeys, EscapeGoesBackWhileTheOtherKeysType)
{
    const struct
    {
        bool takingOthers;
        Heard heard;
    } cases[] = { { true, { "Back down", "Back up" } }, { false, {} } };
    for (const auto& c : cases) {
        platform::HandKeys keys;
        testsupport::RecordingHands hands;
        hands.taking = false;
        hands.takingOthers = c.takingOthers;
        EXPECT_FALSE(keys.key(SDL_SCANCODE_L, true, hands));
        EXPECT_EQ(keys.key(SDL_SCANCODE_ESCAPE, true, hands), c.takingOthers);
        EXPECT_EQ(keys.key(SDL_SCANCODE_ESCAPE, false, hands), c.takingOthers);
        EXPECT_EQ(hands.take(), c.heard) << c.takingOthers;
    }
}

} // namespace
