/*
 * Turns RGBA pixels into a complete Targa file in memory, header first, or into an empty vector
 * when the input is refused.
 */
#include "packkit/TgaImageFile.h"

#include "packkit/ByteWriter.h"

namespace packkit {

std::vector<uint8_t> TgaImageFile::encode(int width, int height, const std::vector<uint8_t>& rgba)
{
    // The product is taken in size_t because 65535 x 65535 overflows a 32-bit int.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
        rgba.size() < size_t(width) * size_t(height) * 4)
        return {};
    constexpr uint8_t kTrueColor = 2;
    constexpr uint8_t kAlphaBitsTopLeft = 8 | 0x20;
    ByteWriter tga;
    tga.int8(0).int8(0).int8(kTrueColor); // no id, no colour map
    tga.int16(0).int16(0).int8(0); // colour map: first entry, length, entry size
    tga.int16(0).int16(0).int16(int16_t(uint16_t(width))).int16(int16_t(uint16_t(height)));
    tga.int8(32).int8(kAlphaBitsTopLeft);
    // Red and blue trade places: a pixel 1, 2, 3, 4 is stored as 3, 2, 1, 4.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = rgba[i + 2];
        pixels[i + 1] = rgba[i + 1];
        pixels[i + 2] = rgba[i];
        pixels[i + 3] = rgba[i + 3];
    }
    return tga.raw(pixels).bytes();
}

} // namespace packkit
