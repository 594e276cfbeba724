// The game's allocation hooks for the Flash player: the heap, through a pool
// that keeps freed blocks for reuse. The player frees and asks again for the
// same sizes all the time (objects, member tables, the garbage pass's own
// tables); given back to the C library, the top of the heap would be handed
// to the system and faulted in again on the next pass.
//
// Under the address sanitizer they use malloc and free directly: the pool
// would hand a freed block out again at once, where the sanitizer's
// quarantine keeps it and reports a use after the free.
//
// They are weak definitions so that a test program can link counting hooks in
// their place, whichever objects of the game it pulls in.

#include "base/block_pool.h"
#include "base/tu_types.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Enough for the tables and objects of a garbage pass over some 20,000 objects.
constexpr std::size_t KEPT_BYTES = std::size_t(8) << 20;

swfplayer::block_pool& player_pool()
{
    // Never destroyed: static destructors free player blocks after main returns.
    static swfplayer::block_pool* pool = new swfplayer::block_pool(KEPT_BYTES);
    return *pool;
}

void* allocate_block(unsigned long size)
{
#if SWF_ADDRESS_SANITIZER
    return std::malloc(size == 0 ? 1 : size);
#else
    return player_pool().allocate(size);
#endif
}

void release_block(void* block)
{
#if SWF_ADDRESS_SANITIZER
    std::free(block);
#else
    player_pool().release(block);
#endif
}

} // namespace

__attribute__((weak)) void* SwfAlloc(unsigned long size, swf::MemHint)
{
    void* block = allocate_block(size);
    if (!block) {
        std::fprintf(stderr, "Flash player: out of memory allocating %lu bytes\n", size);
        std::abort();
    }
    return block;
}

__attribute__((weak)) void SwfFree(void* block)
{
    release_block(block);
}

// For allocation counts that see only malloc (the benchmarks' heap counter).
long SwfPoolReusedBlocks()
{
    return player_pool().reused_count();
}
