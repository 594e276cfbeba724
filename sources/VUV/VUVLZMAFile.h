#pragma once
// A little-endian stream over one reader; reads and skips pass straight
// through (the catalogue's library files are stored, not compressed).

#include "VUV/VUVIResourceReadI.h"

#include <cstdint>

namespace vuv {

class VUVLZMAFile
{
public:
    // Null when the path does not open.
    static VUVLZMAFile* Open(const char* path);
    // Deletes the reader and the stream and clears the pointer.
    static void Close(VUVLZMAFile*& stream);

    // 0 when all size bytes were read, -1 on a short read.
    int read(void* buffer, unsigned size);
    int skip(int count);
    bool readInt(int32_t& value);
    bool readShort(int16_t& value);

private:
    explicit VUVLZMAFile(VUVIResourceReadI* reader) : m_reader(reader) { }
    ~VUVLZMAFile();

    VUVIResourceReadI* m_reader;
};

} // namespace vuv
