/*
 * Implements the byte reader over a C file handle, which the reader owns from Open until Close or
 * its destructor. Once closed, it reads and skips nothing.
 */
#include "VUV/VUVIFileReadI.h"

#include "IO/FileSystem/PlatformFile.h"

#include <cstdio>

namespace vuv {

VUVIFileReadI* VUVIFileReadI::Open(const char* path)
{
    std::FILE* file = PlatformFile::openRegular(path, "rb");
    if (!file) {
        // The callers name the file they could not read.
        std::puts("file open err");
        return nullptr;
    }
    return new VUVIFileReadI(file);
}

VUVIFileReadI::~VUVIFileReadI()
{
    Close();
}

int VUVIFileReadI::Skip(int count)
{
    if (count <= 0 || !m_file)
        return 0;
    // fseek may move past the end of a file and still succeed, so a skip too far shows up only as
    // a short Read.
    return std::fseek(m_file, count, SEEK_CUR) == 0 ? 0 : -1;
}

int VUVIFileReadI::Read(void* buffer, unsigned size)
{
    return m_file ? int(std::fread(buffer, 1, size, m_file)) : 0;
}

void VUVIFileReadI::Close()
{
    if (m_file)
        std::fclose(m_file);
    // Clearing the handle lets the destructor call Close again without closing the file twice.
    m_file = nullptr;
    Release();
}

} // namespace vuv
