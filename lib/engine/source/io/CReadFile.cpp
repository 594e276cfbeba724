/*
 * Reads a disk file through a C stream, measuring its size once at opening by seeking to the end
 * and back.
 */
#include "io/CReadFile.h"

#include <climits>

namespace engine {
namespace io {

CReadFile::CReadFile(const c8* fileName) : m_fileName(fileName), m_file(fileName, "rb")
{
    std::FILE* file = m_file.get();
    if (!file)
        return;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    // Sizes and positions are 32-bit: larger files are not engine files.
    if (size < 0 || size > INT_MAX) {
        // Closing makes isOpen false, so createReadFile returns null for such a file.
        m_file.close();
        return;
    }
    m_size = s32(size);
    std::fseek(file, 0, SEEK_SET);
}

s32 CReadFile::read(void* buffer, u32 count)
{
    if (!m_file.isOpen())
        return 0;
    return s32(std::fread(buffer, 1, count, m_file.get()));
}

bool CReadFile::seek(long position, bool relative)
{
    return m_file.seek(position, relative);
}

s32 CReadFile::getPos() const
{
    return m_file.tell();
}

IReadFile* createReadFile(const c8* fileName)
{
    CReadFile* file = new CReadFile(fileName);
    if (file->isOpen())
        return file;
    // The object exists even though opening failed, so it is given up before returning null.
    file->drop();
    return nullptr;
}

} // namespace io
} // namespace engine
