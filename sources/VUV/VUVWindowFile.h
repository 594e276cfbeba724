#pragma once
// The bundle's "window": buffer records (a 32-bit length and that many bytes,
// each an encoded image) read one after the other while the catalogue loads.

#include "VUV/VUVImage.h"
#include "VUV/VUVScratchBuffer.h"

#include <cstdio>

namespace vuv {

class VUVWindowFile
{
public:
    VUVWindowFile() = default;
    ~VUVWindowFile();
    VUVWindowFile(const VUVWindowFile&) = delete;
    VUVWindowFile& operator=(const VUVWindowFile&) = delete;

    static constexpr char kName[] = "window";

    // False when "window" opens neither in the bundle nor in Documents.
    bool open();
    // The next record decoded; null when it is short, too long for the
    // scratch buffer or no image. After a short record every later one is
    // null as well.
    VUVImageRef nextImage(VUVScratchBuffer& scratch);
    // The next record's bytes into buffer (capacity bytes); false as above.
    bool nextRecord(uint8_t* buffer, int capacity, int* length);
    void close();

private:
    std::FILE* m_file = nullptr;
};

} // namespace vuv
