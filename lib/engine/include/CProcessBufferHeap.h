#pragma once
// The process-wide stack heap of per-frame scratch memory. Allocation bumps a
// pointer, release in reverse order drops it; blocks released out of order
// are marked free, merged with free neighbours and reclaimed once everything
// above them is gone. Requests that do not fit come from the ordinary heap.
//
// Layout, in machine words: a guard word holding 0 just below the first
// block, then blocks of [size | payload | size], both size words holding the
// block's length in words, negated while the block is free. Payloads are
// aligned for any fundamental type. No two free blocks lie side by side and
// the block just below the top is taken: Debug builds walk the blocks after
// every change to check it.

#include "EngineTypes.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class ILogger;

class CProcessBufferHeap
{
public:
    enum EResizeResult : int
    {
        ERR_OK = 0,
        ERR_BLOCKS_ALLOCATED = 1, // the heap is left unchanged
        ERR_OUT_OF_MEMORY = 2 // no heap exists afterwards
    };

    explicit CProcessBufferHeap(size_t defaultSize = 0) : DefaultSize(defaultSize) { }
    ~CProcessBufferHeap();
    CProcessBufferHeap(const CProcessBufferHeap&) = delete;
    CProcessBufferHeap& operator=(const CProcessBufferHeap&) = delete;

    int setSize(size_t bytes);
    // Never null while the ordinary heap has memory.
    void* allocate(size_t bytes);
    // Accepts any pointer from allocate(), once; null does nothing. Debug
    // builds stop at a block released twice or a pointer into a payload.
    void release(void* pointer);
    // Logs one line per allocated block and returns their number; with no
    // logger it only counts.
    u32 dumpAllocations(ILogger* logger, s32 level) const;

    // Usable bytes of the heap (0 while there is none) and bytes taken by
    // blocks below the top, free ones inside the used region included.
    size_t capacity() const;
    size_t used() const;
    bool owns(const void* pointer) const;

    static CProcessBufferHeap& instance();

private:
    using Word = std::intptr_t;
    static constexpr size_t WordSize = sizeof(Word);
    // Payload granule in words: a block's header word ends just below it.
    static constexpr size_t GranuleWords = alignof(std::max_align_t) / WordSize;
    static_assert(GranuleWords >= 1 && alignof(std::max_align_t) % WordSize == 0,
                  "payload alignment must be whole words");

    static size_t blockWords(size_t bytes);
    // Whether pointer starts the payload of a block that is taken: a walk
    // over the blocks, for Debug checks of release.
    bool isTakenPayload(const void* pointer) const;
    // The layout above holds for every block below the top.
    bool blocksAreSound() const;
    void freeHeap();

    Word* Base = nullptr; // the allocation: padding, guard word, usable area
    Word* Begin = nullptr; // first block word
    Word* End = nullptr; // one past the last usable word
    Word* Top = nullptr; // first free word
    size_t DefaultSize;
};

// The engine's static heap, created lazily with its default size (0: none).
int setProcessBufferHeapSize(size_t bytes);
void* allocProcessBuffer(size_t bytes);
void releaseProcessBuffer(void* pointer);
u32 dumpProcessBufferAllocations(ILogger* logger, s32 level);

} // namespace engine
