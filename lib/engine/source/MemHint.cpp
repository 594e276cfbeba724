/*
 * Routes hinted new and delete to EngineAlloc and EngineFree; the hint matters only when
 * allocating, as the deletes ignore it.
 */
#include "MemHint.h"

void* operator new(std::size_t size, engine::MemHint hint)
{
    return EngineAlloc(size, hint);
}

void* operator new[](std::size_t size, engine::MemHint hint)
{
    return EngineAlloc(size, hint);
}

void operator delete(void* block, engine::MemHint) noexcept
{
    EngineFree(block);
}

void operator delete[](void* block, engine::MemHint) noexcept
{
    EngineFree(block);
}
