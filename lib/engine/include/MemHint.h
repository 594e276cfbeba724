#pragma once
// The engine's tagged allocation: every engine allocation passes through the
// operators below to the application's two hooks, so the application decides
// where engine memory comes from.

#include "EngineTypes.h"

#include <cstddef>

namespace engine {

// What an allocation is for; the engine passes EMH_DEFAULT nearly everywhere.
enum MemHint : s32
{
    EMH_DEFAULT = 0
};

} // namespace engine

// Supplied by the application. Blocks from EngineAlloc go back through
// EngineFree, never through the ordinary delete.
void* EngineAlloc(unsigned long size, engine::MemHint hint);
void EngineFree(void* block);

void* operator new(std::size_t size, engine::MemHint hint);
void* operator new[](std::size_t size, engine::MemHint hint);
void operator delete(void* block, engine::MemHint hint) noexcept;
void operator delete[](void* block, engine::MemHint hint) noexcept;
