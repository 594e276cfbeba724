/*
 * Opens a library as a forward-only stream and hands out its entries. Open turns the offset table
 * into file positions, and ReadFile skips from the entry m_next to the one wanted. The destructor
 * is private, so a library from Open is released through Close.
 */
#include "VUV/VUVResLib.h"

#include "VUV/VUVTrace.h"

#include "os/DiskEntry.h"

namespace vuv {

namespace {

VUVResLib* refuse(const char* path, const char* why)
{
    trace(1, "%s: %s\n", path, why);
    return nullptr;
}

} // namespace

VUVResLib* VUVResLib::Open(const char* path)
{
    engine::s64 fileSize = 0;
    if (!engine::os::getFileSize(path, fileSize))
        return refuse(path, "cannot open");
    VUVResLib* library = new VUVResLib;
    library->m_stream = VUVLZMAFile::Open(path);
    int16_t count = 0;
    if (!library->m_stream || !library->m_stream->readShort(count) || count <= 0) {
        Close(library);
        return refuse(path, "no entries");
    }
    // Offsets count from here: with N = 3 the table ends at 2 + 12 = 14, so offset 0 becomes
    // position 14.
    const int64_t tableEnd = 2 + 4 * int64_t(count);
    library->m_count = count;
    library->m_offsets.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        int32_t offset;
        const bool read = library->m_stream->readInt(offset);
        const int64_t start = tableEnd + offset;
        if (!read || offset < 0 || start > fileSize || (i > 0 && start < library->m_offsets[i - 1])) {
            Close(library);
            return refuse(path, "bad offset table");
        }
        library->m_offsets[i] = start;
    }
    return library;
}

void VUVResLib::Close(VUVResLib*& library)
{
    // Takes the pointer by reference to null the caller's copy; a null library is accepted.
    delete library;
    library = nullptr;
}

VUVResLib::~VUVResLib()
{
    VUVLZMAFile::Close(m_stream);
}

bool VUVResLib::ReadFile(std::vector<uint8_t>& buffer, int index, size_t maxSize)
{
    // The last offset just marks where the last entry ends, so it is no entry itself.
    if (index < m_next || index >= m_count - 1)
        return false;
    const size_t size = size_t(m_offsets[index + 1] - m_offsets[index]);
    // Refused before the stream moves, so the same entry can still be asked for with a higher
    // limit.
    if (size > maxSize)
        return false;
    // After entry 0, m_next is 1; asking for entry 3 then skips the bytes of entries 1 and 2.
    const int64_t gap = m_offsets[index] - m_offsets[m_next];
    if (gap > 0 && m_stream->skip(int(gap)) != 0)
        return false;
    buffer.resize(size);
    m_next = index + 1;
    return size == 0 || m_stream->read(buffer.data(), unsigned(size)) == 0;
}

} // namespace vuv
