#pragma once
// The menu movies of the sample pack, as bytes, for the pack and for the
// Flash player's tests.

#include <cstdint>
#include <vector>

// "dummy.swf", the movie loaded at start-up: 480 x 320 pixels, 30 frames a
// second, 24 frames: a gradient background, a curved logo with a hole and a
// loading bar (a morph shape) that grows over the frames.
std::vector<uint8_t> SplashMovie();
// "menu.swf": a panel and two buttons ("btn_play", "btn_options") on
// rounded, gradient-filled backgrounds.
std::vector<uint8_t> MenuMovie();
