#pragma once
// Counts every heap allocation of the process (malloc, calloc, realloc, and
// so operator new and the engine's hooks; the Flash player's hooks through
// malloc or, with the game's hooks, from their pool of freed blocks), so a
// benchmark can show that its hot path allocates nothing.

namespace benchsupport {

// Allocations made since the program started; take the difference around
// the code measured.
long heapAllocations();

// Libraries the game calls whose own allocations a benchmark may report
// apart from the game's.
enum class Library
{
    OpenAL, // OpenAL Soft: a list entry for every buffer a stream queues
    Bullet, // Bullet: collision algorithms for new pairs of bodies
};

// Of heapAllocations(), those the library's own code asked for (the caller
// of malloc inside the library). Counted only without the sanitizers, whose
// hooks do not tell the caller: 0 there.
long libraryAllocations(Library library);

} // namespace benchsupport
