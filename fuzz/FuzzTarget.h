#pragma once
// One fuzz target in the seed program. A target's start may point standard
// output at the null device (SilenceGameLog), as it must under libFuzzer; in
// the seed program GoogleTest prints there too, and its results and the
// reasons of its failures would go with it. So the target's calls keep the
// standard output its start left, and GoogleTest gets the real one back
// between them.

#include "FuzzSeedTest.h"

class FuzzTarget
{
public:
    // Runs the target's start (where it has one) at once.
    FuzzTarget(FuzzEntry entry, FuzzInitialize initialize);
    ~FuzzTarget();
    FuzzTarget(const FuzzTarget&) = delete;
    FuzzTarget& operator=(const FuzzTarget&) = delete;

    // Runs one input with the standard output the target's start left.
    int run(const uint8_t* data, size_t size) const;

private:
    FuzzEntry m_entry;
    // A copy of that standard output; -1 for the real one.
    int m_output = -1;
};
