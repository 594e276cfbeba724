#pragma once

#include <cstdint>

namespace swfplayer {

// The player's one shared pseudo-random generator (complement multiply with
// carry, lag 8), behind the script Math.random and the random action. It has
// no seed: the player stirs it by drawing a time-dependent number of values.
namespace tu_random {

uint32_t next_random();

// Puts the generator back to its start-up state (for reproducible tests).
void reset_generator();

} // namespace tu_random
} // namespace swfplayer
