#include "HeapCounter.h"

#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
std::atomic<long> s_allocations{ 0 };
std::atomic<long> s_libraryAllocations[2]{ { 0 }, { 0 } };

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

long benchsupport::libraryAllocations(Library library)
{
    return s_libraryAllocations[static_cast<int>(library)].load(std::memory_order_relaxed);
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

namespace {

// The code segments of the libraries counted apart, found once the program
// starts (they are linked in, so loaded by then).
struct CodeRange
{
    uintptr_t begin;
    uintptr_t end;
    benchsupport::Library library;
};
constexpr int kMaxRanges = 8;
CodeRange s_ranges[kMaxRanges];
int s_rangeCount = 0;

int addLibraryRanges(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    const bool openal = std::strstr(name, "libopenal") != nullptr;
    const bool bullet = std::strstr(name, "libBullet") != nullptr || std::strstr(name, "libLinearMath") != nullptr;
    if (!openal && !bullet)
        return 0;
    for (int i = 0; i < info->dlpi_phnum && s_rangeCount < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
            continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        s_ranges[s_rangeCount++] = { begin, begin + segment.p_memsz,
                                     openal ? benchsupport::Library::OpenAL : benchsupport::Library::Bullet };
    }
    return 0;
}

const int s_rangesFound = dl_iterate_phdr(addLibraryRanges, nullptr);

void countCaller(const void* caller)
{
    countOne();
    const uintptr_t at = reinterpret_cast<uintptr_t>(caller);
    for (int i = 0; i < s_rangeCount; ++i) {
        if (at >= s_ranges[i].begin && at < s_ranges[i].end) {
            s_libraryAllocations[static_cast<int>(s_ranges[i].library)].fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
}

} // namespace

extern "C" void* malloc(size_t size)
{
    countCaller(__builtin_return_address(0));
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    countCaller(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size)
{
    countCaller(__builtin_return_address(0));
    return __libc_realloc(block, size);
}
#endif
