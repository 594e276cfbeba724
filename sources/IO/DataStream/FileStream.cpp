/*
 * Wraps a C file handle in the Stream interface, always in binary mode. Open turns the flags into
 * an fopen mode, maps texture names, tries two paths and measures the length; reads, writes and
 * seeks do nothing while no file is open. Load uses a temporary stream to bring a whole file into
 * memory.
 */
#include "IO/DataStream/FileStream.h"

#include "IO/FileSystem/PlatformFile.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>

namespace {

const char* openMode(int flags)
{
    const bool read = flags & Stream::MODE_READ;
    const bool write = flags & Stream::MODE_WRITE;
    const bool append = flags & Stream::MODE_APPEND;
    const bool create = flags & Stream::MODE_CREATE;
    // Create decides whether existing content survives: w+b empties the file or makes a new one,
    // while r+b needs a file that exists.
    if (read && write)
        return create ? "w+b" : "r+b";
    if (read)
        return append ? "a+b" : "rb";
    if (write)
        return "wb";
    if (append || create)
        return "ab";
    return "rb";
}

// The engine's textures are listed under ".brtex" names but stored as Targa files.
std::string textureFileName(const char* path)
{
    std::string name(path);
    const size_t brtex = name.find(".brtex");
    if (brtex != std::string::npos)
        name.replace(brtex, std::string::npos, ".tga");
    return name;
}

} // namespace

FileStream::FileStream(const char* path, int flags)
{
    Open(path, flags);
}

FileStream::~FileStream()
{
    Close();
}

bool FileStream::Open(const char* path, int flags)
{
    // Closing first frees the handle of an earlier Open, and leaves the stream closed with length
    // 0 if this one fails.
    Close();
    const std::string name = textureFileName(path);
    const char* mode = openMode(flags);
    m_file = PlatformFile::openRegular(name.c_str(), mode);
    if (!m_file)
        m_file = PlatformFile::openRegular(("./" + name).c_str(), mode);
    if (!m_file)
        return false;
    std::fseek(m_file, 0, SEEK_END);
    // A failed ftell gives -1, which becomes 0; a longer file is capped at INT_MAX.
    m_length = static_cast<int>(std::clamp<long>(std::ftell(m_file), 0, INT_MAX));
    std::fseek(m_file, 0, SEEK_SET);
    m_isOpen = true;
    return true;
}

void FileStream::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_length = 0;
    Stream::Close();
}

int FileStream::Read(void* dst, int n)
{
    if (!m_file || n <= 0)
        return 0;
    return static_cast<int>(std::fread(dst, 1, n, m_file));
}

int FileStream::Write(const void* src, int n)
{
    if (!m_file || n <= 0)
        return 0;
    return static_cast<int>(std::fwrite(src, 1, n, m_file));
}

void FileStream::Seek(int offset, int origin)
{
    // Indexed by origin, so the order must match the SEEK_FROM_ values.
    static const int whence[] = { SEEK_SET, SEEK_CUR, SEEK_END };
    if (m_file && origin >= SEEK_FROM_START && origin <= SEEK_FROM_END)
        std::fseek(m_file, offset, whence[origin]);
}

int FileStream::Tell()
{
    return m_file ? static_cast<int>(std::ftell(m_file)) : 0;
}

bool FileStream::Flush()
{
    return m_file && std::fflush(m_file) == 0;
}

std::unique_ptr<uint8_t[]> FileStream::Load(const char* path, int* length, bool)
{
    FileStream file;
    if (!file.Open(path, MODE_READ))
        return nullptr;
    const int size = file.Size();
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1]);
    if (!bytes)
        return nullptr;
    const int got = file.Read(bytes.get(), size);
    // Reports what was read, which may be less than size; the extra byte allocated is neither set
    // nor counted.
    if (length)
        *length = got;
    return bytes;
}
