#include "io/CReadFile.h"

#include "io/CFileSystem.h"

#include <climits>

namespace engine {
namespace io {

CReadFile::CReadFile(const c8* fileName) : m_fileName(fileName)
{
    if (m_fileName.empty())
        return;
    m_file = CFileSystem::open(fileName, "rb");
    if (!m_file)
        return;
    std::fseek(m_file, 0, SEEK_END);
    const long size = std::ftell(m_file);
    // Sizes and positions are 32-bit: larger files are not engine files.
    if (size < 0 || size > INT_MAX) {
        std::fclose(m_file);
        m_file = nullptr;
        return;
    }
    m_size = s32(size);
    std::fseek(m_file, 0, SEEK_SET);
}

CReadFile::~CReadFile()
{
    if (m_file)
        std::fclose(m_file);
}

s32 CReadFile::read(void* buffer, u32 count)
{
    if (!m_file)
        return 0;
    return s32(std::fread(buffer, 1, count, m_file));
}

bool CReadFile::seek(long position, bool relative)
{
    if (!m_file)
        return false;
    return std::fseek(m_file, position, relative ? SEEK_CUR : SEEK_SET) == 0;
}

s32 CReadFile::getPos() const
{
    return m_file ? s32(std::ftell(m_file)) : 0;
}

IReadFile* createReadFile(const c8* fileName)
{
    CReadFile* file = new CReadFile(fileName);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

} // namespace io
} // namespace engine
