/*
 * Backs the player's allocation hooks with malloc and free while keeping plain global counters
 * that the class reads out.
 */
#include "support/SwfAllocCounter.h"

#include "base/tu_types.h"

#include <cstdlib>

namespace {

long g_liveBlocks = 0;
long g_totalAllocations = 0;
unsigned long g_largestAllocation = 0;

} // namespace

void* SwfAlloc(unsigned long size, swf::MemHint)
{
    // A request for zero bytes still gets a real block, so null can only mean failure, which ends
    // the program.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        std::abort();
    ++g_liveBlocks;
    ++g_totalAllocations;
    if (size > g_largestAllocation)
        g_largestAllocation = size;
    return block;
}

void SwfFree(void* block)
{
    // Null was never counted as a live block, so it leaves before the decrement.
    if (!block)
        return;
    --g_liveBlocks;
    std::free(block);
}

namespace testsupport {

long SwfAllocCounter::liveBlocks()
{
    return g_liveBlocks;
}

long SwfAllocCounter::totalAllocations()
{
    return g_totalAllocations;
}

unsigned long SwfAllocCounter::largestAllocation()
{
    return g_largestAllocation;
}

void SwfAllocCounter::resetLargestAllocation()
{
    g_largestAllocation = 0;
}

} // namespace testsupport
