/*
 * Moves a block by allocating, copying, then freeing, so the old bytes stay readable until they
 * are copied.
 */
#include "base/tu_types.h"

#include <cassert>
#include <cstring>

void* SwfRealloc(void* block, unsigned long new_size, unsigned long old_size, swf::MemHint hint)
{
    assert(block || old_size == 0);
    void* moved = SwfAlloc(new_size, hint);
    if (block) {
        std::memcpy(moved, block, old_size < new_size ? old_size : new_size);
        SwfFree(block);
    }
    return moved;
}
