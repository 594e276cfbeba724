/*
 * Forwards stream reads and writes to a raw file, remembering its open flags.
 */
#include "System/COrvixFileStream.h"

namespace orvix {

bool COrvixFileStream::Open(const char* name, int flags)
{
    m_flags = flags;
    return m_file.Open(name, flags);
}

int COrvixFileStream::Read(void* buffer, int count)
{
    // Tested before the cast, since -1 would become a huge unsigned count.
    return count > 0 ? static_cast<int>(m_file.Read(buffer, static_cast<unsigned>(count))) : 0;
}

int COrvixFileStream::Write(const void* buffer, int count)
{
    return count > 0 ? static_cast<int>(m_file.Write(buffer, static_cast<unsigned>(count))) : 0;
}

} // namespace orvix
