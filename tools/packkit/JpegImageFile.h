#pragma once
// Writes baseline JPEG files with libjpeg: the sample data's photos and
// test fixtures of the readers that take photos.

#include <cstdint>
#include <vector>

namespace packkit {

class JpegImageFile
{
public:
    // Rows are top to bottom, 3 bytes (red, green, blue) a pixel; empty when
    // the sizes do not match the pixels.
    static std::vector<uint8_t> encode(int width, int height, const std::vector<uint8_t>& rgb, int quality = 90);
};

} // namespace packkit
