/*
 * Presents a block of memory as a readable file by copying from a cursor that read and seek both
 * keep between zero and the length, so the remaining count in read never goes negative.
 */
#include "io/CMemoryReadFile.h"

#include <cstring>

namespace engine {
namespace io {

// A null block or a negative length becomes an empty file, whose reads return 0.
CMemoryReadFile::CMemoryReadFile(void* memory, s32 length, const c8* fileName, bool deleteMemoryWhenDropped)
    : m_buffer(static_cast<u8*>(memory)), m_length(memory && length > 0 ? length : 0), m_fileName(fileName),
      m_deleteMemoryWhenDropped(deleteMemoryWhenDropped)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
    if (m_deleteMemoryWhenDropped)
        operator delete[](m_buffer, EMH_DEFAULT);
}

s32 CMemoryReadFile::read(void* buffer, u32 count)
{
    const u32 left = u32(m_length - m_position);
    const u32 amount = count < left ? count : left;
    if (amount == 0)
        return 0;
    std::memcpy(buffer, m_buffer + m_position, amount);
    m_position += s32(amount);
    return s32(amount);
}

bool CMemoryReadFile::seek(long position, bool relative)
{
    // The wide sum cannot wrap at 32 bits: at position 8 of 10, a relative 3 gives 11 and is
    // refused, leaving the position at 8.
    const long long target = relative ? (long long)m_position + position : (long long)position;
    if (target < 0 || target > m_length)
        return false;
    m_position = s32(target);
    return true;
}

const void* CMemoryReadFile::getBuffer(long* position)
{
    if (position)
        *position = m_position;
    return m_buffer;
}

IReadFile* createMemoryReadFile(void* memory, s32 length, const c8* fileName, bool deleteMemoryWhenDropped)
{
    return new CMemoryReadFile(memory, length, fileName, deleteMemoryWhenDropped);
}

} // namespace io
} // namespace engine
