#pragma once

// Counting versions of the Flash player's allocation hooks. A test program
// that uses this class links them in place of the game's, so it can assert
// that player code left no block behind.

namespace testsupport {

class SwfAllocCounter
{
public:
    // Blocks allocated and not yet freed.
    static long liveBlocks();
    // Blocks allocated since the program started.
    static long totalAllocations();
    // The largest block asked for since the last reset.
    static unsigned long largestAllocation();
    static void resetLargestAllocation();
};

} // namespace testsupport
