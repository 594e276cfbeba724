/*
 * Checks the pool that hands out memory blocks by size class and keeps released ones for reuse.
 * Requests are rounded up to a class, and the tests watch the rounding through class_of and
 * class_size and the reuse through returned addresses, kept_bytes and reused_count. Each test that
 * allocates builds its own pool with a byte limit, so counts start fresh. Further cases cover
 * alignment, the limit, threads, and the checks that exist only in sanitizer or debug builds.
 */
#include "base/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#if SWF_ADDRESS_SANITIZER
// Declared by hand; the sanitizer's runtime supplies it and answers nonzero for a byte that may
// not be touched.
extern "C" int __asan_address_is_poisoned(void const volatile* address);
#endif

using swfplayer::block_pool;

namespace {

// 1 MiB, far above what the tests using it release, so the limit never decides their results.
constexpr std::size_t POOL_LIMIT = std::size_t(1) << 20;

bool aligned16(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % 16 == 0;
}

struct pool_size_case
{
    // The size asked for, then the bytes of the class that must serve it.
    std::size_t size;
    std::size_t block_bytes;
};

} // namespace

TEST(BlockPool, SizeClassesStepByAQuarterOfAPowerOfTwo)
{
    const pool_size_case cases[] = {
        { 0, 16 },
        { 1, 16 },
        { 16, 16 },
        { 17, 32 },
        { 64, 64 },
        { 65, 80 },
        { 128, 128 },
        { 129, 160 },
        { 1000, 1024 },
        { 1025, 1280 },
        { block_pool::MAX_POOLED_SIZE - 1, block_pool::MAX_POOLED_SIZE },
        { block_pool::MAX_POOLED_SIZE, block_pool::MAX_POOLED_SIZE },
    };
    for (const pool_size_case& c : cases) {
        const int size_class = block_pool::class_of(c.size);
        // Stops here on -1, which is no class and must not reach class_size.
        ASSERT_GE(size_class, 0) << c.size;
        EXPECT_EQ(block_pool::class_size(size_class), c.block_bytes) << c.size;
    }
    // One byte past the largest class has no class at all.
    EXPECT_EQ(block_pool::class_of(block_pool::MAX_POOLED_SIZE + 1), -1);

    // Every size fits its class, and no class wastes more than a fifth (16 bytes below 64).
    for (std::size_t size = 1; size <= block_pool::MAX_POOLED_SIZE; size += size / 7 + 1) {
        // The step grows with the size, so small sizes are tried densely and large ones about a
        // seventh apart.
        const std::size_t bytes = block_pool::class_size(block_pool::class_of(size));
        EXPECT_GE(bytes, size);
        EXPECT_LE(bytes, size + size / 4 + 16) << size;
        // Sizes up to 16 are in the lowest class, which has no smaller neighbour to compare with.
        if (size > 16) {
            EXPECT_LT(block_pool::class_size(block_pool::class_of(size) - 1), size) << "the smallest class that fits";
        }
    }
}

TEST(BlockPool, AReleasedBlockServesTheNextRequestOfItsClass)
{
    block_pool pool(POOL_LIMIT);
    void* block = pool.allocate(100);
    std::memset(block, 0xab, 100);
    pool.release(block);
    // Kept bytes count whole classes: between 64 and 128 the step is 16, so 100 becomes 112.
    EXPECT_EQ(pool.kept_bytes(), 112u);

    void* other_class = pool.allocate(200);
    EXPECT_NE(other_class, block);
    EXPECT_EQ(pool.kept_bytes(), 112u);
    EXPECT_EQ(pool.reused_count(), 0);
    // 110 also rounds up to 112, so it must get the block released above.
    void* same_class = pool.allocate(110);
    EXPECT_EQ(same_class, block);
    EXPECT_EQ(pool.kept_bytes(), 0u);
    EXPECT_EQ(pool.reused_count(), 1);
    std::memset(same_class, 0xcd, 110);

    pool.release(same_class);
    pool.release(other_class);
    pool.release(nullptr);
    EXPECT_EQ(pool.kept_bytes(), 112u + 224u);
}

TEST(BlockPool, BlocksAreAlignedForAnyType)
{
    block_pool pool(POOL_LIMIT);
    std::vector<void*> blocks;
    for (std::size_t size : { 0ul, 1ul, 8ul, 24ul, 100ul, 4097ul, block_pool::MAX_POOLED_SIZE + 3 })
        blocks.push_back(pool.allocate(size));
    for (void* block : blocks) {
        EXPECT_TRUE(aligned16(block));
        pool.release(block);
    }
    // The oversized request is left out here, since only pooled classes can come back from the
    // kept blocks.
    for (std::size_t size : { 0ul, 1ul, 8ul, 24ul, 100ul, 4097ul }) {
        void* reused = pool.allocate(size);
        EXPECT_TRUE(aligned16(reused)) << size;
        pool.release(reused);
    }
}

TEST(BlockPool, LargeBlocksAndBlocksPastTheLimitGoBackToTheHeap)
{
    block_pool pool(300);
    void* large = pool.allocate(block_pool::MAX_POOLED_SIZE + 1);
    // Writes the last byte asked for, to show the block really is that long.
    static_cast<char*>(large)[block_pool::MAX_POOLED_SIZE] = 1;
    pool.release(large);
    EXPECT_EQ(pool.kept_bytes(), 0u);

    void* first = pool.allocate(150);
    void* second = pool.allocate(150);
    pool.release(first);
    pool.release(second); // 160 + 160 would pass the 300-byte limit
    EXPECT_EQ(pool.kept_bytes(), 160u);
    // Getting the first block back shows that it was the one kept and the second the one turned
    // away.
    EXPECT_EQ(pool.allocate(150), first);
    EXPECT_EQ(pool.kept_bytes(), 0u);
    pool.release(first);

    EXPECT_EQ(pool.allocate(SIZE_MAX - 8), nullptr) << "a size that overflows with the header";
}

TEST(BlockPool, ThreadsShareThePoolWithoutLosingBlocks)
{
    block_pool pool(POOL_LIMIT);
    std::vector<std::thread> threads;
    std::vector<int> corrupted(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, &corrupted, t] {
            for (int i = 0; i < 20000; ++i) {
                // Cycles through 16, 56, 96, 136 and 176 bytes, five different classes.
                const std::size_t size = 16 + std::size_t(i % 5) * 40;
                unsigned char* block = static_cast<unsigned char*>(pool.allocate(size));
                // Each thread fills with its own number, so a block handed to two threads at once
                // would show foreign bytes.
                std::memset(block, t, size);
                for (std::size_t k = 0; k < size; ++k)
                    corrupted[t] += block[k] != t;
                pool.release(block);
            }
        });
    }
    // Joining first makes the counters and the pool's total final before they are read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(corrupted, std::vector<int>(4, 0));
    // Each thread holds at most one block of each of the five classes at a
    // time, so no class ever needs more than four blocks.
    std::size_t most = 0;
    for (int i = 0; i < 5; ++i)
        most += 4 * block_pool::class_size(block_pool::class_of(16 + std::size_t(i) * 40));
    EXPECT_LE(pool.kept_bytes(), most);
}

#if SWF_ADDRESS_SANITIZER
TEST(BlockPool, KeptBlocksAndTailsStayPoisonedForTheSanitizer)
{
    block_pool pool(POOL_LIMIT);
    char* block = static_cast<char*>(pool.allocate(100));
    EXPECT_FALSE(__asan_address_is_poisoned(block + 99));
    // Offset 104 is the first 8-byte boundary past the 100 bytes, yet still inside the 112-byte
    // block.
    EXPECT_TRUE(__asan_address_is_poisoned(block + 104)) << "past the size asked for";
    pool.release(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    char* again = static_cast<char*>(pool.allocate(100));
    EXPECT_FALSE(__asan_address_is_poisoned(again));
    pool.release(again);
}
#endif

TEST(BlockPool, ABlockReleasedTwiceStopsADebugBuild)
{
#ifdef NDEBUG
    // Without debug checks, EXPECT_DEBUG_DEATH would simply run the second release in this
    // process.
    GTEST_SKIP() << "the check is the debug build's";
#endif
    // Kept twice, the block would serve two requests at once.
    block_pool pool(POOL_LIMIT);
    void* block = pool.allocate(100);
    pool.release(block);
    EXPECT_DEBUG_DEATH(pool.release(block), "release of a block already released");
}
