#pragma once
// One fuzz target in the seed program. The readers print much of what they
// refuse on standard output (a data table's errors, the player's dumps), where
// GoogleTest prints its results and the reasons of its failures: the target's
// start and calls run with standard output on the null device, and GoogleTest
// gets the real one back between them. The game's ERROR lines on standard
// error stay. (Under libFuzzer, FuzzStart.cpp silences both streams.)

#include "FuzzSeedTest.h"

class FuzzTarget
{
public:
    // Runs the target's start (where it has one) at once.
    FuzzTarget(FuzzEntry entry, FuzzInitialize initialize);
    ~FuzzTarget();
    FuzzTarget(const FuzzTarget&) = delete;
    FuzzTarget& operator=(const FuzzTarget&) = delete;

    // Runs one input with standard output silenced.
    int run(const uint8_t* data, size_t size) const;

private:
    FuzzEntry m_entry;
    // The null device; -1 when it could not be opened, and the target prints.
    int m_null;
};
