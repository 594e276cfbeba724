#pragma once
// The resolved host names of one client copy: the first 4 names resolved,
// kept from Startup to Clearup. Look-up threads fill it while the main thread
// reads it, so every access is locked. Each copy keeps one that is never
// destroyed, since detached look-up threads may still finish after exit
// begins.
//
// Each Clear begins a new generation of the cache. A look-up takes the
// generation when it starts and adds its name with it, so a look-up that
// ends after a Clearup cannot fill the cache of the next Startup.

#include <cstdint>
#include <mutex>
#include <string>

class TavrixHostCache
{
public:
    static constexpr int kSize = 4;

    struct Entry
    {
        std::string name;
        uint32_t address = 0; // network byte order
    };

    // Empties the cache and begins its next generation.
    void Clear();
    uint32_t Generation() const;
    int Count() const;
    // A copy of entry index (an empty entry when out of range).
    Entry Get(int index) const;
    bool Find(const char* name, uint32_t* address) const;
    // Keeps the name unless it is present, the cache is full or the cache
    // was cleared since the look-up's generation. A kept name is traced
    // before the lock is let go, so no reader finds it before its trace.
    void Add(const std::string& name, uint32_t address, uint32_t generation, void (*trace)(const char* format, ...));

private:
    mutable std::mutex m_mutex;
    Entry m_entries[kSize];
    int m_count = 0;
    uint32_t m_generation = 0;
};
