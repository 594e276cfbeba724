/*
 * Serves reads from the caller's bytes, keeping the position between 0 and the size.
 */
#include "IO/FileSystem/MemoryFileStream.h"

#include <algorithm>
#include <cstring>

MemoryFileStream::MemoryFileStream(const void* bytes, size_t size)
    : m_bytes(static_cast<const unsigned char*>(bytes)), m_size(size)
{
}

uint64_t MemoryFileStream::read(unsigned char* dst, uint64_t n)
{
    // m_pos never passes m_size, as seek clamps it, so the subtraction cannot wrap.
    const uint64_t count = std::min(n, m_size - m_pos);
    if (count)
        std::memcpy(dst, m_bytes + m_pos, count);
    m_pos += count;
    return count;
}

void MemoryFileStream::seek(uint64_t pos)
{
    m_pos = std::min(pos, m_size);
}
