#pragma once
// The menu movies of the sample pack, as bytes, for the pack and for the
// Flash player's tests.

#include <cstdint>
#include <vector>

// "dummy.swf", the movie loaded at start-up: 480 x 320 pixels, 30 frames a
// second, 24 frames: a gradient background, a curved logo with a hole, a
// static-text title "SKATE" in the embedded font "SampleSans" and a loading
// bar (a morph shape) that grows over the frames.
std::vector<uint8_t> SplashMovie();
// "menu.swf": the embedded font "SampleSans", a panel and two buttons
// ("btn_play", "btn_options") on rounded, gradient-filled backgrounds, and
// four text fields in "SampleSans": "title" (HTML set by the first frame's
// script, bold with a coloured word), "status_text" (bound to
// _root.status), "name_input" (a bordered input field bound to player_name,
// at most 12 bytes) and "caption" (with a glow filter).
std::vector<uint8_t> MenuMovie();
