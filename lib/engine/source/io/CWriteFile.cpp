#include "io/CWriteFile.h"

#include "io/CFileSystem.h"

namespace engine {
namespace io {

CWriteFile::CWriteFile(const c8* fileName, bool append) : m_fileName(fileName)
{
    if (m_fileName.empty())
        return;
    m_file = CFileSystem::open(fileName, append ? "ab" : "wb");
}

CWriteFile::~CWriteFile()
{
    if (m_file)
        std::fclose(m_file);
}

s32 CWriteFile::write(const void* buffer, u32 count)
{
    if (!m_file)
        return 0;
    return s32(std::fwrite(buffer, 1, count, m_file));
}

bool CWriteFile::seek(long position, bool relative)
{
    if (!m_file)
        return false;
    return std::fseek(m_file, position, relative ? SEEK_CUR : SEEK_SET) == 0;
}

s32 CWriteFile::getPos() const
{
    return m_file ? s32(std::ftell(m_file)) : 0;
}

IWriteFile* createWriteFile(const c8* fileName, bool append)
{
    CWriteFile* file = new CWriteFile(fileName, append);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

} // namespace io
} // namespace engine
