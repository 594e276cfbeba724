#pragma once

#include <cstddef>
#include <mutex>

// 1 in a build with the address sanitizer. GCC says so with
// __SANITIZE_ADDRESS__; clang (the fuzz build's compiler) only through
// __has_feature, so testing the macro alone left the pool unpoisoned there
// and hid the player's uses after free from every fuzz target.
#if defined(__SANITIZE_ADDRESS__)
#define SWF_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWF_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef SWF_ADDRESS_SANITIZER
#define SWF_ADDRESS_SANITIZER 0
#endif

namespace swfplayer {

// Keeps freed heap blocks for reuse, one free list per size class, so that a
// host's allocation hooks do not hand memory back to the C library only to
// fault it in again: a garbage pass frees thousands of objects and its own
// tables, and the next pass asks for the same sizes. Classes step by a
// quarter of a power of two from 16 bytes to MAX_POOLED_SIZE; larger blocks,
// and freed blocks beyond the kept-bytes limit, go straight to malloc and
// free. Every block carries a 16-byte header with its class, so blocks keep
// malloc's 16-byte alignment. Safe to use from several threads.
class block_pool
{
public:
    static constexpr std::size_t MAX_POOLED_SIZE = std::size_t(1) << 22;

    // kept_limit: the most bytes of freed blocks held for reuse.
    explicit block_pool(std::size_t kept_limit);
    ~block_pool();
    block_pool(const block_pool&) = delete;
    block_pool& operator=(const block_pool&) = delete;

    // A block of at least size bytes; null only when malloc fails.
    void* allocate(std::size_t size);
    // Takes back a block of allocate; null is ignored.
    void release(void* block);

    // Bytes of freed blocks held for reuse.
    std::size_t kept_bytes() const;
    // Requests served from a kept block since the pool was made: allocations
    // that a count of malloc calls does not see.
    long reused_count() const;

    // The class of a block of size bytes, or -1 beyond MAX_POOLED_SIZE, and
    // the bytes a block of that class holds.
    static int class_of(std::size_t size);
    static std::size_t class_size(int size_class);

private:
    struct block_header;
    static constexpr int CLASS_COUNT = 68;

    // Under the lock: a kept block of the class, or null.
    void* take_kept(int size_class);

    mutable std::mutex m_mutex;
    block_header* m_free[CLASS_COUNT] = {}; // kept blocks, by class
    std::size_t m_kept_bytes = 0;
    long m_reused = 0;
    const std::size_t m_kept_limit;
};

} // namespace swfplayer
