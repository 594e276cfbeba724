#pragma once

#include "base/tu_types.h"

#include <cstddef>

namespace swfplayer {

// Base of every player class whose objects live on the heap. Creation, with or
// without a hint, and the ordinary delete both go through the host's hooks, so
// blocks are always released by the allocator that made them and the hooks
// see every one.
class hook_allocated
{
public:
    static void* operator new(std::size_t size) { return SwfAlloc(size, swf::MEMHINT_NONE); }
    static void* operator new(std::size_t size, swf::MemHint hint) { return SwfAlloc(size, hint); }
    static void operator delete(void* block) { SwfFree(block); }
};

} // namespace swfplayer
