#include "base/block_pool.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#if SWF_ADDRESS_SANITIZER
// Kept blocks are poisoned, so a use after release still fails under the
// sanitizer, and so is a block's tail past the size asked for. (The
// interface header comes only with clang, so the calls are declared here.)
extern "C" void __asan_poison_memory_region(void const volatile* address, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* address, std::size_t size);
#endif

namespace swfplayer {

// Before every block: its class (-1: a large block), whether it is kept and,
// while kept, the next kept block of the class. 16 bytes, so the block keeps
// malloc's alignment. The sanitizer poisons only the block, not its header:
// a second release of a kept block would put it on its list twice and hand
// it to two owners, so the kept mark is what stops it.
struct block_pool::block_header
{
    int m_class;
    bool m_kept;
    block_header* m_next;
};

namespace {

constexpr std::size_t HEADER = 16;
static_assert(sizeof(void*) + 2 * sizeof(int) <= HEADER, "the header fits its 16 bytes");

constexpr std::size_t SMALL_STEP = 16;
constexpr std::size_t SMALL_LIMIT = 64; // four classes of 16-byte steps up to here
constexpr int SMALL_CLASSES = 4;
constexpr int SMALL_LIMIT_LOG2 = 6;

void* block_of(void* header)
{
    return static_cast<char*>(header) + HEADER;
}

int floor_log2(std::size_t n)
{
    return 63 - __builtin_clzll(n);
}

// Under the sanitizer: only the first size bytes of a block of bytes are usable.
void mark_usable(void* block, std::size_t size, std::size_t bytes)
{
#if SWF_ADDRESS_SANITIZER
    __asan_unpoison_memory_region(block, size);
    __asan_poison_memory_region(static_cast<char*>(block) + size, bytes - size);
#else
    (void)block;
    (void)size;
    (void)bytes;
#endif
}

} // namespace

block_pool::block_pool(std::size_t kept_limit) : m_kept_limit(kept_limit) { }

block_pool::~block_pool()
{
    for (block_header*& list : m_free) {
        while (list) {
            block_header* header = list;
            list = header->m_next;
            std::free(header);
        }
    }
}

int block_pool::class_of(std::size_t size)
{
    if (size <= SMALL_LIMIT)
        return size == 0 ? 0 : int((size - 1) / SMALL_STEP);
    if (size > MAX_POOLED_SIZE)
        return -1;
    // Four classes between consecutive powers of two.
    const int power = floor_log2(size - 1);
    const int quarter = int(((size - 1) - (std::size_t(1) << power)) >> (power - 2));
    return SMALL_CLASSES + (power - SMALL_LIMIT_LOG2) * 4 + quarter;
}

std::size_t block_pool::class_size(int size_class)
{
    assert(size_class >= 0 && size_class < CLASS_COUNT);
    if (size_class < SMALL_CLASSES)
        return std::size_t(size_class + 1) * SMALL_STEP;
    const int power = SMALL_LIMIT_LOG2 + (size_class - SMALL_CLASSES) / 4;
    const int quarter = (size_class - SMALL_CLASSES) % 4;
    return (std::size_t(1) << power) + std::size_t(quarter + 1) * (std::size_t(1) << (power - 2));
}

void* block_pool::allocate(std::size_t size)
{
    const int size_class = class_of(size);
    if (size_class < 0 && size > SIZE_MAX - HEADER)
        return nullptr;
    const std::size_t bytes = size_class < 0 ? size : class_size(size_class);
    void* block = size_class < 0 ? nullptr : take_kept(size_class);
    if (!block) {
        block_header* header = static_cast<block_header*>(std::malloc(HEADER + bytes));
        if (!header)
            return nullptr;
        header->m_class = size_class;
        header->m_kept = false;
        block = block_of(header);
    }
    mark_usable(block, size, bytes);
    return block;
}

void* block_pool::take_kept(int size_class)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    block_header* header = m_free[size_class];
    if (!header)
        return nullptr;
    m_free[size_class] = header->m_next;
    header->m_kept = false;
    m_kept_bytes -= class_size(size_class);
    ++m_reused;
    return block_of(header);
}

void block_pool::release(void* block)
{
    if (!block)
        return;
    block_header* header = reinterpret_cast<block_header*>(static_cast<char*>(block) - HEADER);
    const int size_class = header->m_class;
    assert(size_class >= -1 && size_class < CLASS_COUNT && "release of a block the pool did not make");
    assert(!header->m_kept && "release of a block already released");
    if (size_class >= 0) {
        const std::size_t bytes = class_size(size_class);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_kept_bytes + bytes <= m_kept_limit) {
            mark_usable(block, 0, bytes);
            header->m_kept = true;
            header->m_next = m_free[size_class];
            m_free[size_class] = header;
            m_kept_bytes += bytes;
            return;
        }
    }
    std::free(header);
}

std::size_t block_pool::kept_bytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_kept_bytes;
}

long block_pool::reused_count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reused;
}

} // namespace swfplayer
