#include "HeapCounter.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<long> s_allocations{ 0 };

void countOne()
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Defined by the game's Flash allocation hooks, which serve blocks from a
// pool without malloc; absent in a program that links other hooks.
__attribute__((weak)) long SwfPoolReusedBlocks();

long benchsupport::heapAllocations()
{
    const long reused = SwfPoolReusedBlocks ? SwfPoolReusedBlocks() : 0;
    return s_allocations.load(std::memory_order_relaxed) + reused;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the heap; it calls these hooks for every block. (Its
// interface header comes only with clang, so the call is declared here.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void onAllocate(const volatile void*, size_t)
{
    countOne();
}
void onFree(const volatile void*) { }
const int s_hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree);
} // namespace
#else
// glibc's own entry points, called by the counting replacements below; free
// stays glibc's, since every block still comes from glibc.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

extern "C" void* malloc(size_t size)
{
    countOne();
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    countOne();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size)
{
    countOne();
    return __libc_realloc(block, size);
}
#endif
