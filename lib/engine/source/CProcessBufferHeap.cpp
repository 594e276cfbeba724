/*
 * Hands out buffers from one stretch of memory by moving Top upward, and falls back to the engine
 * allocator when there is no heap or no room. Blocks lie end to end from Begin to Top, each with
 * its length in words in its first and last word, positive when taken and negative when free. Two
 * rules hold between calls: no two free blocks touch, and the topmost block is taken. Release
 * restores both by merging.
 */
#include "CProcessBufferHeap.h"

#include "ILogger.h"
#include "MemHint.h"
#include "os/Printer.h"

#include <cassert>
#include <cstdio>

namespace engine {

namespace {

constexpr size_t wordsFor(size_t bytes, size_t wordSize)
{
    return bytes / wordSize + (bytes % wordSize != 0);
}

void* allocateRaw(size_t bytes)
{
    return operator new[](bytes, EMH_DEFAULT);
}

void freeRaw(void* pointer)
{
    if (pointer)
        operator delete[](pointer, EMH_DEFAULT);
}

} // namespace

// Words before Begin: the guard word, and padding that puts every payload
// (one word past a block start) on the allocation's alignment.
static constexpr size_t leadWords(size_t granuleWords)
{
    // With a granule of 4 words, 3 lead words put the first payload at Base + 4; a granule of 1
    // still needs a word for the guard.
    return granuleWords > 1 ? granuleWords - 1 : 1;
}

CProcessBufferHeap::~CProcessBufferHeap()
{
    if (!Begin || End == Begin)
        return;
    // Blocks still taken at exit are reported, not released one by one.
    if (Top > Begin) {
        os::Printer::log("Destroying process buffer heap with allocated blocks:", ELL_ERROR);
        dumpAllocations(os::Printer::Logger, ELL_ERROR);
    }
    freeHeap();
}

CProcessBufferHeap& CProcessBufferHeap::instance()
{
    static CProcessBufferHeap heap;
    return heap;
}

size_t CProcessBufferHeap::blockWords(size_t bytes)
{
    // Two more words hold the length at both ends. With 8-byte words and a granule of 2, 20 bytes
    // take 3 words, 5 with the lengths and 6 after rounding, which keeps the next payload aligned.
    const size_t words = wordsFor(bytes, WordSize) + 2;
    return wordsFor(words, GranuleWords) * GranuleWords;
}

void CProcessBufferHeap::freeHeap()
{
    freeRaw(Base);
    Base = Begin = End = Top = nullptr;
}

int CProcessBufferHeap::setSize(size_t bytes)
{
    // The size changes only while no block is taken, as blocks cannot move; asking for the size
    // already in force succeeds even then.
    const size_t words = wordsFor(bytes, WordSize);
    if (Begin) {
        if (size_t(End - Begin) == words)
            return ERR_OK;
        if (Top > Begin)
            return ERR_BLOCKS_ALLOCATED;
        freeHeap();
    }
    if (words == 0)
        return ERR_OK;
    const size_t lead = leadWords(GranuleWords);
    // Keeps the byte count below from wrapping round to a small allocation.
    if (words > SIZE_MAX / WordSize - lead)
        return ERR_OUT_OF_MEMORY;
    Base = static_cast<Word*>(allocateRaw((words + lead) * WordSize));
    if (!Base)
        return ERR_OUT_OF_MEMORY;
    Begin = Top = Base + lead;
    // Zero does not read as a free block, so release can look below the first block without a
    // bounds test.
    Begin[-1] = 0;
    End = Begin + words;
    return ERR_OK;
}

void* CProcessBufferHeap::allocate(size_t bytes)
{
    if (!Begin && DefaultSize >= WordSize)
        setSize(DefaultSize);
    const size_t needed = blockWords(bytes);
    // Holes below Top are not searched; what does not fit above Top goes to the engine allocator,
    // and release tells the two apart by address.
    if (!Begin || needed > size_t(End - Top))
        return allocateRaw(bytes);
    Top[0] = Word(needed);
    Top[needed - 1] = Word(needed);
    void* payload = Top + 1;
    Top += needed;
    assert(blocksAreSound());
    return payload;
}

void CProcessBufferHeap::release(void* pointer)
{
    if (!owns(pointer)) {
        freeRaw(pointer);
        return;
    }
    assert(isTakenPayload(pointer) && "a process buffer is released once, by the pointer allocate gave");
    Word* block = static_cast<Word*>(pointer) - 1;
    const Word length = block[0];
    block[0] = block[length - 1] = -length;

    // The topmost block is free exactly when this one was it; then the merged
    // free run that may lie below it goes as well.
    if (Top[-1] < 0) {
        // With blocks of 4, 6 and 4 words and the middle one free, releasing the last takes Top
        // from word 14 to 10, then to 4.
        Top += Top[-1];
        if (Top[-1] < 0)
            Top += Top[-1];
        assert(blocksAreSound());
        return;
    }

    Word* start = block;
    Word total = length;
    if (start[-1] < 0) { // the free block below; the guard word reads as taken
        start += start[-1];
        total -= block[-1];
    }
    // The released block was not the topmost, so another block surely starts here.
    Word* above = block + length;
    if (above[0] < 0)
        total -= above[0];
    // Only the outer two words count from now on: free blocks of 4 and 4 around one of 6 become a
    // single block marked -14.
    start[0] = start[total - 1] = -total;
    assert(blocksAreSound());
}

bool CProcessBufferHeap::blocksAreSound() const
{
    bool previousFree = false;
    const Word* block = Begin;
    while (block < Top) {
        const Word length = block[0] < 0 ? -block[0] : block[0];
        if (length < 2 || length > Top - block || block[length - 1] != block[0] || (previousFree && block[0] < 0))
            return false;
        previousFree = block[0] < 0;
        block += length;
    }
    return block == Top && !previousFree;
}

bool CProcessBufferHeap::isTakenPayload(const void* pointer) const
{
    for (const Word* block = Begin; block < Top; block += block[0] < 0 ? -block[0] : block[0])
        if (block + 1 >= pointer)
            return block + 1 == pointer && block[0] > 0;
    return false;
}

u32 CProcessBufferHeap::dumpAllocations(ILogger* logger, s32 level) const
{
    u32 count = 0;
    for (const Word* block = Begin; block && block < Top;) {
        const Word length = block[0] < 0 ? -block[0] : block[0];
        if (block[0] > 0) {
            ++count;
            if (logger) {
                c8 line[64];
                // Shows the block's room, not the bytes asked for: 20 bytes in a block of 6
                // eight-byte words show as 32.
                std::snprintf(line, sizeof line, "0x%08zx: %8zu", reinterpret_cast<std::uintptr_t>(block + 1),
                              size_t(length - 2) * WordSize);
                logger->log(line, ELOG_LEVEL(level));
            }
        }
        block += length;
    }
    return count;
}

size_t CProcessBufferHeap::capacity() const
{
    return size_t(End - Begin) * WordSize;
}

size_t CProcessBufferHeap::used() const
{
    return size_t(Top - Begin) * WordSize;
}

bool CProcessBufferHeap::owns(const void* pointer) const
{
    const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(pointer);
    return Begin && p >= reinterpret_cast<std::uintptr_t>(Begin) && p < reinterpret_cast<std::uintptr_t>(End);
}

int setProcessBufferHeapSize(size_t bytes)
{
    return CProcessBufferHeap::instance().setSize(bytes);
}

void* allocProcessBuffer(size_t bytes)
{
    return CProcessBufferHeap::instance().allocate(bytes);
}

void releaseProcessBuffer(void* pointer)
{
    CProcessBufferHeap::instance().release(pointer);
}

u32 dumpProcessBufferAllocations(ILogger* logger, s32 level)
{
    return CProcessBufferHeap::instance().dumpAllocations(logger, level);
}

} // namespace engine
