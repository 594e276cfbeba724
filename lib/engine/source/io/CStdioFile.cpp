/*
 * Owns one C stream from opening to closing, with seek and tell tolerating a stream that never
 * opened.
 */
#include "io/CStdioFile.h"

#include "io/CFileSystem.h"

namespace engine {
namespace io {

CStdioFile::CStdioFile(const c8* fileName, const c8* mode)
{
    if (fileName && fileName[0])
        m_file = CFileSystem::open(fileName, mode);
}

CStdioFile::~CStdioFile()
{
    close();
}

void CStdioFile::close()
{
    if (m_file)
        std::fclose(m_file);
    // Clearing the pointer keeps the destructor from closing the stream again after an explicit
    // close.
    m_file = nullptr;
}

bool CStdioFile::seek(long position, bool relative)
{
    return m_file && std::fseek(m_file, position, relative ? SEEK_CUR : SEEK_SET) == 0;
}

s32 CStdioFile::tell() const
{
    return m_file ? s32(std::ftell(m_file)) : 0;
}

} // namespace io
} // namespace engine
