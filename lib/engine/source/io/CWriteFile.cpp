/*
 * Writes to a disk file through a C stream that is opened on construction, either emptied or for
 * appending; without an open stream, writes report 0 bytes.
 */
#include "io/CWriteFile.h"

namespace engine {
namespace io {

CWriteFile::CWriteFile(const c8* fileName, bool append) : m_fileName(fileName), m_file(fileName, append ? "ab" : "wb")
{
}

s32 CWriteFile::write(const void* buffer, u32 count)
{
    if (!m_file.isOpen())
        return 0;
    return s32(std::fwrite(buffer, 1, count, m_file.get()));
}

bool CWriteFile::seek(long position, bool relative)
{
    return m_file.seek(position, relative);
}

s32 CWriteFile::getPos() const
{
    return m_file.tell();
}

IWriteFile* createWriteFile(const c8* fileName, bool append)
{
    CWriteFile* file = new CWriteFile(fileName, append);
    if (file->isOpen())
        return file;
    // A failed opening still leaves an object to give up, and callers see only null.
    file->drop();
    return nullptr;
}

} // namespace io
} // namespace engine
