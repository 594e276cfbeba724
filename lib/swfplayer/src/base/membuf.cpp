#include "base/membuf.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace swfplayer {

namespace {

const int64_t kStep = 256;
const int64_t kMaxCapacity = 0x7fffffff;

// The block that holds n bytes: whole steps of 256 bytes, and at least twice
// the current block, so appending a byte at a time copies each byte about
// twice in all.
int grown_capacity(int n, int capacity)
{
    const int64_t rounded = std::max<int64_t>((n + kStep - 1) / kStep * kStep, kStep);
    return static_cast<int>(std::min(std::max(rounded, 2 * int64_t(capacity)), kMaxCapacity));
}

} // namespace

membuf::~membuf()
{
    SwfFree(m_data);
    m_data = nullptr;
}

void membuf::resize(int n)
{
    assert(n >= 0);
    if (n < 0 || n == m_size)
        return;
    if (n > m_capacity || !m_data)
        set_capacity(grown_capacity(n, m_capacity));
    m_size = n;
}

void membuf::append(unsigned char byte)
{
    assert(m_size < kMaxCapacity);
    if (m_size == kMaxCapacity)
        return;
    if (m_size == m_capacity || !m_data)
        set_capacity(grown_capacity(m_size + 1, m_capacity));
    m_data[m_size++] = byte;
}

void membuf::shrink()
{
    if (m_data && m_capacity != m_size)
        set_capacity(m_size);
}

void membuf::set_capacity(int capacity)
{
    if (capacity == m_capacity && m_data)
        return;
    if (capacity == 0) {
        SwfFree(m_data);
        m_data = nullptr;
    } else {
        m_data = static_cast<unsigned char*>(SwfRealloc(m_data, capacity, m_capacity, swf::MEMHINT_NONE));
    }
    m_capacity = capacity;
}

} // namespace swfplayer
