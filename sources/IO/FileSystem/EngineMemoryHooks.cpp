// The engine's memory hooks: plain heap blocks, the hint is not needed here.

#include "MemHint.h"

#include <cstdlib>

void* EngineAlloc(unsigned long size, engine::MemHint)
{
    // A zero-byte request still yields a distinct block, as operator new must.
    return std::malloc(size ? size : 1);
}

void EngineFree(void* block)
{
    std::free(block);
}
