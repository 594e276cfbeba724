#pragma once
// Counts every heap allocation of the process (malloc, calloc, realloc, and
// so operator new and the engine's hooks; the Flash player's hooks through
// malloc or, with the game's hooks, from their pool of freed blocks), so a
// benchmark can show that its hot path allocates nothing.

namespace benchsupport {

// Allocations made since the program started; take the difference around
// the code measured.
long heapAllocations();

} // namespace benchsupport
