#pragma once
// The engine's pseudo-random numbers: a multiplicative linear congruential
// generator (multiplier 40692, modulus 2147483399), deterministic from its
// fixed initial seed.

#include "EngineTypes.h"

namespace engine {
namespace os {

class Randomizer
{
public:
    // The next value, in 1 .. 2147483398 while the seed is in that range.
    static s32 rand();

    static s32 seed; // starts at 0x0F0F0F0F
};

} // namespace os
} // namespace engine
