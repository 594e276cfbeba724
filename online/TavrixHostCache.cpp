/*
 * Keeps a small table of names and addresses, filled from the front and guarded by one mutex. A
 * caller reads Generation before its look-up and hands the number back to Add, which compares it
 * under the same lock that Clear takes to advance it.
 */
#include "online/TavrixHostCache.h"

void TavrixHostCache::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Entry& entry : m_entries)
        entry = Entry();
    m_count = 0;
    ++m_generation;
}

uint32_t TavrixHostCache::Generation() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_generation;
}

int TavrixHostCache::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

TavrixHostCache::Entry TavrixHostCache::Get(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= m_count)
        return Entry();
    return m_entries[index];
}

bool TavrixHostCache::Find(const char* name, uint32_t* address) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].name == name) {
            *address = m_entries[i].address;
            // The address is written only on a hit; a miss leaves the caller's variable as it was.
            return true;
        }
    }
    return false;
}

void TavrixHostCache::Add(const std::string& name, uint32_t address, uint32_t generation,
                          void (*trace)(const char* format, ...))
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation != m_generation || m_count == kSize)
        return;
    // Two look-ups of one name can overlap; the first to finish keeps its entry and the second is
    // dropped.
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].name == name)
            return;
    }
    m_entries[m_count++] = Entry{ name, address };
    trace("GetHostByName() - Add %s \n", name.c_str());
}
