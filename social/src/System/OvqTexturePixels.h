#pragma once
// Texture data ready to upload, as the ".gtx" parser and the PNG decoder
// give it: plain pixels in a GL format and type, or a paletted texture (the
// palette, already RGB5A1, followed by the indices) that uploads compressed.

#include <cstdint>
#include <vector>

namespace orvix {

struct OvqTexturePixels
{
    int format = 0; // GL format (and internal format) of the data
    int type = 0; // GL component type; unused for paletted data
    int width = 0;
    int height = 0;
    int pitch = 0; // bytes of one stored row (of indices for paletted data)
    int bitsPerPixel = 0;
    int paletteEntries = 0; // 16 or 256 for paletted data, else 0
    std::vector<uint8_t> data;

    bool IsPaletted() const { return paletteEntries != 0; }
};

// The RGBA 5551 pixels of paletted data, rows as stored, as the GL expands
// them when it takes the compressed data itself (4-bit indices two to a
// byte, the first pixel in the high half).
std::vector<uint16_t> OVQExpandPalette(const OvqTexturePixels& pixels);

} // namespace orvix
