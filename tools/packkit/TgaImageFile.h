#pragma once
// Writes Targa images: uncompressed 32-bit true colour, rows top to bottom
// (descriptor: 8 alpha bits, top-left origin), pixels stored B, G, R, A.
// The game's own textures are Targa files.

#include <cstdint>
#include <vector>

namespace packkit {

class TgaImageFile
{
public:
    // rgba: rows top to bottom, 4 bytes a pixel; empty when the sizes do not
    // fit the 16-bit fields or the pixels fall short.
    static std::vector<uint8_t> encode(int width, int height, const std::vector<uint8_t>& rgba);
};

} // namespace packkit
