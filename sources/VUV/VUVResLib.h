#pragma once
// A resource library: a 16-bit count N, N 32-bit offsets counted from the end
// of that table, then the data. Entry i spans offsets i to i + 1, so N
// offsets describe N - 1 entries. Entries are read in increasing index order,
// each once: reading only skips forward.

#include "VUV/VUVLZMAFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vuv {

class VUVResLib
{
public:
    // Null when the file does not open, N is below 1, the table is short, or
    // the offsets decrease or point past the file.
    static VUVResLib* Open(const char* path);
    static void Close(VUVResLib*& library);

    int entryCount() const { return m_count - 1; }
    // Entry index into buffer (resized to the entry). False for an index
    // outside 0 .. N - 2, one already passed, an entry over maxSize bytes or
    // a short read.
    bool ReadFile(std::vector<uint8_t>& buffer, int index, size_t maxSize);

private:
    VUVResLib() = default;
    ~VUVResLib();

    VUVLZMAFile* m_stream = nullptr;
    std::vector<int64_t> m_offsets; // from the start of the file
    int m_count = 0;
    int m_next = 0;
};

} // namespace vuv
