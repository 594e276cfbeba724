/*
 * Reads the image records in order after open(); the first record that cannot be read closes the
 * file, and the null m_file then makes later reads fail until open() starts again from the first
 * record.
 */
#include "VUV/VUVWindowFile.h"

#include "VUV/VUVFiles.h"
#include "VUV/VUVRecords.h"
#include "VUV/VUVTrace.h"

namespace vuv {

VUVWindowFile::~VUVWindowFile()
{
    close();
}

bool VUVWindowFile::open()
{
    // Releases a handle left from an earlier open(), which the assignment below would otherwise
    // leak.
    close();
    m_file = openFile(kName);
    if (!m_file)
        trace(1, "window: missing\n");
    return m_file != nullptr;
}

bool VUVWindowFile::nextRecord(uint8_t* buffer, int capacity, int* length)
{
    if (m_file && bufferFromFile(m_file, buffer, capacity, length))
        return true;
    trace(1, "window: bad record\n");
    close();
    return false;
}

VUVImageRef VUVWindowFile::nextImage(VUVScratchBuffer& scratch)
{
    const VUVScratchBuffer::Lease lease = scratch.lease();
    int length = 0;
    // A buffer lent elsewhere has no room: the record fails and the file closes.
    if (!nextRecord(lease.data(), lease.size(), &length))
        return nullptr;
    return imageFromBuffer(lease.data(), length, kName);
}

void VUVWindowFile::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

} // namespace vuv
