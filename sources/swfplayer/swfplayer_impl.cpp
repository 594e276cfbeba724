// The game's allocation hooks for the Flash player: the ordinary heap.
//
// They are weak definitions so that a test program can link counting hooks in
// their place, whichever objects of the game it pulls in.

#include "base/tu_types.h"

#include <cstdio>
#include <cstdlib>

__attribute__((weak)) void* SwfAlloc(unsigned long size, swf::MemHint)
{
    void* block = std::malloc(size);
    if (!block && size != 0) {
        std::fprintf(stderr, "Flash player: out of memory allocating %lu bytes\n", size);
        std::abort();
    }
    return block;
}

__attribute__((weak)) void SwfFree(void* block)
{
    std::free(block);
}
