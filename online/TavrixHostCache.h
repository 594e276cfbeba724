#pragma once
// The resolved host names of one client copy: the first 4 names resolved,
// kept for the process. Look-up threads fill it while the main thread reads
// it, so every access is locked. Each copy keeps one that is never destroyed,
// since detached look-up threads may still finish after exit begins.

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

    void Clear();
    int Count() const;
    // A copy of entry index (an empty entry when out of range).
    Entry Get(int index) const;
    bool Find(const char* name, uint32_t* address) const;
    // Keeps the name unless it is present or the cache is full.
    void Add(const std::string& name, uint32_t address);

private:
    mutable std::mutex m_mutex;
    Entry m_entries[kSize];
    int m_count = 0;
};
