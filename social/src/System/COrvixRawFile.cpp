/*
 * Wraps one stdio handle whose path is built from the resource folder and a name. m_file is
 * non-null only while a file is open, and the calls that use it test it first, so on a closed file
 * they return 0. Reads, writes and seeks share the handle's single position.
 */
#include "System/COrvixRawFile.h"

#include "Core/Logs.h"
#include "IO/FileSystem/PlatformFile.h"
#include "NEW_STYLE_Game/OVQPlatform.h"

namespace orvix {

COrvixRawFile::~COrvixRawFile()
{
    Close();
}

bool COrvixRawFile::Open(const char* name, int flags)
{
    Close();
    char path[PATH_SIZE];
    if (!name || OVQGetConfigFilePath(path, sizeof path, name) < 0) {
        Logs::errorf("overlay: %.200s: the path does not fit %d bytes", name ? name : "(null)", PATH_SIZE);
        return false;
    }
    const char* mode = "rb";
    // Writing wins over appending, and appending over reading: OPEN_READ | OPEN_WRITE gives "wb",
    // which empties an existing file and cannot read.
    if (flags & (OPEN_WRITE | OPEN_CREATE))
        mode = "wb";
    else if (flags & OPEN_APPEND)
        mode = "ab";
    m_file = PlatformFile::openRegular(path, mode);
    return m_file != nullptr;
}

unsigned COrvixRawFile::Read(void* buffer, unsigned count)
{
    // An element size of 1 makes the result a byte count; it is short at the end of the file or on
    // an error.
    return m_file ? static_cast<unsigned>(std::fread(buffer, 1, count, m_file)) : 0;
}

unsigned COrvixRawFile::Write(const void* buffer, unsigned count)
{
    return m_file ? static_cast<unsigned>(std::fwrite(buffer, 1, count, m_file)) : 0;
}

int COrvixRawFile::GetLength()
{
    if (!m_file)
        return 0;
    const long position = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long length = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    return length < 0 ? 0 : static_cast<int>(length);
}

int COrvixRawFile::GetPosition()
{
    return m_file ? static_cast<int>(std::ftell(m_file)) : 0;
}

int COrvixRawFile::Seek(int offset, int whence)
{
    static const int kWhence[] = { SEEK_SET, SEEK_CUR, SEEK_END };
    if (!m_file || whence < 0 || whence > 2)
        return 0;
    return std::fseek(m_file, offset, kWhence[whence]) == 0 ? 1 : 0;
}

void COrvixRawFile::Close()
{
    if (m_file)
        std::fclose(m_file);
    // Cleared so that the destructor's Close does not close the handle twice.
    m_file = nullptr;
}

} // namespace orvix
