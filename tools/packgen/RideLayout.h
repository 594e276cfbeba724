#pragma once
// What a ride in the sample park shows that tests look for on its frames:
// where the HUD "Tricks.swf" puts its stick and A and B buttons in their
// colours and its clock (pixels of its 480 x 320 stage), and the park's
// colours, the sky's gradient and the ground's.

#include "packkit/MenuMovieKit.h"

namespace ride_layout {

using Box = packkit::MenuMovieKit::Box;
using Fill = packkit::MenuMovieKit::Fill;

// The d-pad's home centre and radius: the stick's touch area is the square
// around it, its base and knob are centred on it (the knob follows the
// finger).
constexpr int kDPadX = 95;
constexpr int kDPadY = 235;
constexpr int kStickRadius = 50;
constexpr Box kKnob = { -20, -20, 40, 40 }; // from the d-pad's centre
// The base's soft fill runs from kStickBase to kStickEdge under a light
// ring; the knob's middle is kKnobFill, darkening to kKnobEdge.
constexpr Fill kStickBase = { 140, 140, 170 };
constexpr Fill kStickEdge = { 50, 50, 80 };
constexpr Fill kStickRing = { 235, 235, 250 };
constexpr Fill kKnobFill = { 235, 235, 245 };
constexpr Fill kKnobEdge = { 150, 150, 180 };

constexpr Box kButtonA = { 440, 270, 36, 36 };
constexpr Fill kButtonAFill = { 40, 180, 70 };
constexpr Box kButtonB = { 380, 290, 36, 26 };
constexpr Fill kButtonBFill = { 200, 50, 50 };

// The ride's clock at the top middle: its title ("Time") and its value.
constexpr Box kClockTitle = { 160, 7, 52, 16 };
constexpr Box kClock = { 215, 4, 60, 20 };

// The sky's gradient runs from kSkyTop at its top to kSkyHorizon.
constexpr Fill kSkyTop = { 40, 90, 230 };
constexpr Fill kSkyHorizon = { 190, 220, 230 };
// Its colour at t, from 0 at the top to 255 at the horizon.
constexpr Fill SkyAt(int t)
{
    const auto mix = [t](int top, int horizon) { return uint8_t(top + t * (horizon - top) / 255); };
    return { mix(kSkyTop.red, kSkyHorizon.red), mix(kSkyTop.green, kSkyHorizon.green),
             mix(kSkyTop.blue, kSkyHorizon.blue) };
}
// The park's ground, where the skater rides.
constexpr Fill kGround = { 120, 110, 95 };

} // namespace ride_layout
