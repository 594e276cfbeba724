#pragma once
// The game's program-wide random numbers: a linear congruential sequence on a
// 32-bit seed that several parts of the game advance.

#include "EngineTypes.h"

class Random
{
public:
    // Advances the seed one step and returns it.
    static engine::s32 Next();
    // A number from min up to max (exclusive) drawn from the next seed; min
    // itself, without advancing, when the two are equal.
    static engine::s64 Range(engine::s32 min, engine::s32 max);

    static engine::s32 s_seed;
};
