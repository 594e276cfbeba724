/*
 * Reads fixed-size little-endian values from a reader that the stream owns. The integer readers
 * build on read(), which treats a short read as failure.
 */
#include "VUV/VUVLZMAFile.h"

#include "VUV/VUVIFileReadI.h"

namespace vuv {

VUVLZMAFile* VUVLZMAFile::Open(const char* path)
{
    VUVIResourceReadI* reader = VUVIFileReadI::Open(path);
    return reader ? new VUVLZMAFile(reader) : nullptr;
}

void VUVLZMAFile::Close(VUVLZMAFile*& stream)
{
    delete stream;
    stream = nullptr;
}

VUVLZMAFile::~VUVLZMAFile()
{
    // Deleting the file reader also closes its file.
    delete m_reader;
}

int VUVLZMAFile::read(void* buffer, unsigned size)
{
    return m_reader->Read(buffer, size) == int(size) ? 0 : -1;
}

int VUVLZMAFile::skip(int count)
{
    return m_reader->Skip(count);
}

bool VUVLZMAFile::readInt(int32_t& value)
{
    uint8_t bytes[4];
    if (read(bytes, 4) != 0)
        return false;
    // Assembled byte by byte, so the result does not depend on the machine's byte order: 10 27 00
    // 00 (hex) gives 10000. A short read leaves value untouched.
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    return true;
}

bool VUVLZMAFile::readShort(int16_t& value)
{
    uint8_t bytes[2];
    if (read(bytes, 2) != 0)
        return false;
    // The cast brings back the sign: FF FF gives -1.
    value = int16_t(uint16_t(bytes[0] | bytes[1] << 8));
    return true;
}

} // namespace vuv
