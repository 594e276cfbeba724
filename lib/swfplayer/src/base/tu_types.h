#pragma once

// The allocation hooks behind every byte the player allocates. The host
// supplies SwfAlloc and SwfFree; SwfRealloc is the player's own.

namespace swf {

// Allocation hint; the player always passes MEMHINT_NONE and the hooks ignore it.
enum MemHint : int
{
    MEMHINT_NONE = 0
};

} // namespace swf

// A block of size bytes from the heap. Never null: running out of memory is fatal.
void* SwfAlloc(unsigned long size, swf::MemHint hint);

// Releases a block of SwfAlloc or SwfRealloc; null is ignored.
void SwfFree(void* block);

// Moves a block to a new one of new_size bytes, keeping the first
// min(old_size, new_size) bytes. Always allocates anew (containers pass the
// size they know, so the hooks need no bookkeeping); block may be null only
// with old_size 0.
void* SwfRealloc(void* block, unsigned long new_size, unsigned long old_size, swf::MemHint hint);
