#include "IO/DataStream/BufferStream.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <new>

BufferStream::BufferStream() = default;

BufferStream::BufferStream(int mode, int size, void* data)
{
    Open(mode, size, data);
}

BufferStream::~BufferStream()
{
    Close();
}

void BufferStream::Open(int mode, int size, void* data)
{
    Close();
    size = std::max(size, 0);
    m_mode = mode;
    m_isOpen = true;
    if (data) {
        m_data = static_cast<uint8_t*>(data);
        m_capacity = size;
        m_owns = false;
    } else if (reserve(size)) {
        std::memset(m_data, 0, size);
    } else {
        size = 0;
    }
    m_length = size;
}

void BufferStream::Close()
{
    if (ownsHeap())
        delete[] m_data;
    m_data = m_inline;
    m_owns = true;
    m_length = 0;
    m_capacity = INLINE_CAPACITY;
    m_pos = 0;
    Stream::Close();
}

// Makes an owned buffer hold at least `needed` bytes, growing to twice that
// (at least the inline size) so that a run of writes reallocates rarely.
bool BufferStream::reserve(int64_t needed)
{
    if (needed <= m_capacity)
        return true;
    if (!m_owns || needed > INT_MAX)
        return false;
    const int64_t capacity = std::min<int64_t>(INT_MAX, std::max<int64_t>(INLINE_CAPACITY, 2 * needed));
    auto* grown = new (std::nothrow) uint8_t[capacity];
    if (!grown)
        return false;
    std::memcpy(grown, m_data, m_length);
    if (ownsHeap())
        delete[] m_data;
    m_data = grown;
    m_capacity = static_cast<int>(capacity);
    return true;
}

int BufferStream::writableCount(int n)
{
    if (n <= 0)
        return 0;
    if (!reserve(static_cast<int64_t>(m_pos) + n))
        n = m_capacity - m_pos;
    return std::max(n, 0);
}

int BufferStream::Read(void* dst, int n)
{
    const int count = std::clamp(n, 0, m_length - m_pos);
    // Nothing to copy may come with no buffer on either side (an empty
    // record's bytes), which memcpy must not be given.
    if (count > 0)
        std::memcpy(dst, m_data + m_pos, count);
    m_pos += count;
    assert(isSound());
    return count;
}

int BufferStream::Write(const void* src, int n)
{
    n = writableCount(n);
    if (n > 0)
        std::memcpy(m_data + m_pos, src, n);
    m_pos += n;
    m_length = std::max(m_length, m_pos);
    assert(isSound());
    return n;
}

int BufferStream::Write(Stream& src, int n)
{
    n = writableCount(n);
    // A source that claims more than it was asked for is taken at its word
    // only up to n.
    const int got = std::clamp(src.Read(m_data + m_pos, n), 0, n);
    std::memset(m_data + m_pos + got, 0, n - got);
    m_pos += n;
    m_length = std::max(m_length, m_pos);
    assert(isSound());
    return got;
}

void BufferStream::Seek(int offset, int origin)
{
    int64_t target;
    switch (origin) {
    case SEEK_FROM_START:
        target = offset;
        break;
    case SEEK_FROM_CURRENT:
        target = static_cast<int64_t>(m_pos) + offset;
        break;
    case SEEK_FROM_END:
        target = static_cast<int64_t>(m_length) + offset;
        break;
    default:
        return;
    }
    if (target < 0)
        m_pos = 0;
    else if (target <= m_length)
        m_pos = static_cast<int>(target);
    else if (m_owns && (m_mode & MODE_WRITE) && reserve(target))
        m_pos = m_length;
    assert(isSound());
}

uint8_t* BufferStream::GetBytes(int n)
{
    if (n < 0 || n > m_length - m_pos)
        return nullptr;
    m_pos += n;
    return m_data + m_pos - n;
}
