// The stack heap against a model: where each block lands, where the top is,
// and that payloads stay intact and aligned.
#include "CProcessBufferHeap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

using engine::CProcessBufferHeap;

namespace {

// The heap works in words of this size. A block is its payload rounded up to whole words, plus one
// header and one trailer word, rounded up to an even number of words.
constexpr size_t Word = sizeof(std::intptr_t);

// The model's record of one block in use. Fill is the byte written over the whole payload, so
// damage done by the heap or by a neighbouring block is noticed on release.
struct Live
{
    unsigned char* Pointer;
    size_t Bytes;
    size_t BlockBytes; // header and trailer included
    unsigned char Fill;
};

bool aligned(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t) == 0;
}

} // namespace

TEST(ProcessBufferHeap, InOrderAndOutOfOrderReleaseReclaimTheTop)
{
    CProcessBufferHeap heap;
    ASSERT_EQ(0, heap.setSize(1024));
    void* a = heap.allocate(10);
    void* b = heap.allocate(0);
    // With 8-byte words, 5 bytes need one payload word, three with header and trailer, four after
    // rounding to even. The three blocks thus take 4 + 2 + 4 = 10 words.
    void* c = heap.allocate(5);
    EXPECT_EQ(static_cast<char*>(a) + 4 * Word, b); // 10 bytes: a four-word block
    EXPECT_EQ(static_cast<char*>(b) + 2 * Word, c); // 0 bytes: a two-word block
    EXPECT_EQ(10 * Word, heap.used());

    // Neither release can lower the top while C lies above. The two neighbours merge into one free
    // run, which goes in one step once C is popped.
    heap.release(b);
    heap.release(a);
    EXPECT_EQ(10 * Word, heap.used()) << "C still holds the top";
    EXPECT_EQ(1u, heap.dumpAllocations(nullptr, 2));
    heap.release(c);
    EXPECT_EQ(0u, heap.used()) << "C popped, then the merged run of A and B";

    // One byte also takes a four-word block, so the two blocks fill 8 words.
    a = heap.allocate(1);
    b = heap.allocate(1);
    heap.release(a);
    EXPECT_EQ(8 * Word, heap.used()) << "A is marked free below B";
    heap.release(b);
    EXPECT_EQ(0u, heap.used());
    // Releasing null is allowed and does nothing.
    heap.release(nullptr);
}

TEST(ProcessBufferHeapDeathTest, DebugBuildsStopAtABlockReleasedTwiceOrAPointerIntoAPayload)
{
    // In this style the child process starts the test program afresh and runs the test up to the
    // checked statement, so the heap in the parent is not touched by the failing call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CProcessBufferHeap heap;
    ASSERT_EQ(0, heap.setSize(1024));
    char* a = static_cast<char*>(heap.allocate(64));
    char* b = static_cast<char*>(heap.allocate(64));
    // This points into the middle of the 64-byte payload, where no block header stands in front of
    // the pointer. In builds without assertions the macro runs the statement normally, so the heap
    // must stay usable for the lines after it.
    EXPECT_DEBUG_DEATH(heap.release(a + 2 * Word), "released once");
    heap.release(a);
    EXPECT_DEBUG_DEATH(heap.release(a), "released once") << "a free block below a taken one";
    heap.release(b);
    // Both blocks are free now and the top is back at the start, so B's old header lies outside
    // the used part.
    EXPECT_DEBUG_DEATH(heap.release(b), "released once") << "a block above the top";
}

TEST(ProcessBufferHeap, OversizedRequestsAndResizingFollowTheRules)
{
    CProcessBufferHeap heap;
    // A request the heap cannot serve is met from elsewhere instead of failing; the caller
    // releases it through the same method.
    void* outside = heap.allocate(64); // no heap yet and no default size
    ASSERT_NE(nullptr, outside);
    EXPECT_FALSE(heap.owns(outside));
    heap.release(outside);

    ASSERT_EQ(0, heap.setSize(65536));
    // With 8-byte words the 65529 bytes round up to 8192 payload words, which is the entire heap
    // before header and trailer are added.
    void* tooBig = heap.allocate(65536 - 7); // one word more than there is
    EXPECT_FALSE(heap.owns(tooBig));
    EXPECT_EQ(0u, heap.used());
    heap.release(tooBig);

    void* block = heap.allocate(8);
    EXPECT_TRUE(heap.owns(block));
    EXPECT_EQ(0, heap.setSize(65536)) << "same size is fine while blocks are taken";
    // A different size is refused with 1 while a block is taken, and the present heap stays as it
    // was. Once the block is released the same call succeeds.
    EXPECT_EQ(1, heap.setSize(131072));
    EXPECT_EQ(65536u, heap.capacity());
    heap.release(block);
    EXPECT_EQ(0, heap.setSize(131072));
    EXPECT_EQ(131072u, heap.capacity());
    EXPECT_EQ(2, heap.setSize(SIZE_MAX - 3)) << "a size that cannot exist";
    // After result 2 the earlier heap is gone as well, so the capacity is zero and not 131072.
    EXPECT_EQ(0u, heap.capacity());
    EXPECT_EQ(0, heap.setSize(0));

    CProcessBufferHeap lazy(4096);
    void* first = lazy.allocate(16);
    EXPECT_TRUE(lazy.owns(first)) << "the default size creates the heap on first use";
    lazy.release(first);
}

TEST(ProcessBufferHeap, RandomTakeAndReleaseMatchesTheModel)
{
    // The fixed seed repeats the same sequence on every run, so a step number in a failure message
    // can be reproduced.
    std::mt19937 random(1234);
    CProcessBufferHeap heap;
    ASSERT_EQ(0, heap.setSize(8192));
    std::vector<Live> live;
    unsigned char nextFill = 1;
    const unsigned char* begin = nullptr;

    for (int step = 0; step < 20000; ++step) {
        const bool take = live.empty() || (live.size() < 40 && random() % 2 == 0);
        if (take) {
            // A quarter of the requests may reach 2999 bytes, so that an 8192-byte heap is
            // regularly too full and the outside path is exercised too.
            const size_t bytes = random() % 4 == 0 ? random() % 3000 : random() % 100;
            // This is the block rule worked out independently of the heap. For 10 bytes and 8-byte
            // words: 2 payload words plus 2 makes 4, already even, so 32 bytes.
            const size_t blockBytes = ((bytes + Word - 1) / Word + 2 + 1) / 2 * 2 * Word;
            // Only the room above the top counts. Free gaps below a taken block are not reused, so
            // they do not help a request to fit.
            const bool fits = blockBytes <= heap.capacity() - heap.used();
            const size_t usedBefore = heap.used();
            auto* p = static_cast<unsigned char*>(heap.allocate(bytes));
            ASSERT_NE(nullptr, p);
            ASSERT_TRUE(aligned(p));
            ASSERT_EQ(fits, heap.owns(p));
            ASSERT_EQ(fits ? usedBefore + blockBytes : usedBefore, heap.used());
            // In an empty heap the first block starts at the base, one header word before its
            // payload. That address is the zero point for the offsets below.
            if (fits && usedBefore == 0)
                begin = p - Word;
            std::memset(p, nextFill, bytes);
            live.push_back({ p, bytes, blockBytes, nextFill++ });
        } else {
            // Mostly the newest block, often one from the middle.
            const size_t index = random() % 3 == 0 ? random() % live.size() : live.size() - 1;
            const Live block = live[index];
            // The payload is checked before the release, while it still belongs to the test.
            for (size_t i = 0; i < block.Bytes; ++i)
                ASSERT_EQ(block.Fill, block.Pointer[i]) << "payload overwritten at step " << step;
            heap.release(block.Pointer);
            live.erase(live.begin() + std::ptrdiff_t(index));
        }
        // Model: the top sits just past the highest block still taken.
        size_t expectedUsed = 0;
        unsigned inHeap = 0;
        for (const Live& block : live) {
            // Blocks served from outside have no place in the heap, so they count neither towards
            // the top nor among the dumped allocations.
            if (!heap.owns(block.Pointer))
                continue;
            ++inHeap;
            // Stepping back over the header and adding the full block size gives the end of the
            // block; the highest such end is where the top must be.
            expectedUsed = std::max(expectedUsed, size_t(block.Pointer - Word + block.BlockBytes - begin));
        }
        ASSERT_EQ(inHeap, heap.dumpAllocations(nullptr, 2));
        ASSERT_EQ(expectedUsed, heap.used()) << "step " << step;
    }
    while (!live.empty()) {
        heap.release(live.back().Pointer);
        live.pop_back();
    }
    EXPECT_EQ(0u, heap.used());
}
