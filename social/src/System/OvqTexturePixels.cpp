/*
 * Turns paletted texture data into one 16-bit colour for each pixel, in the stored row order.
 */
#include "System/OvqTexturePixels.h"

#include <cassert>
#include <cstddef>

namespace orvix {

std::vector<uint16_t> OVQExpandPalette(const OvqTexturePixels& pixels)
{
    assert(pixels.IsPaletted());
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    const size_t paletteBytes = size_t(pixels.paletteEntries) * 2;
    assert(pixels.data.size() >= paletteBytes + count * size_t(pixels.bitsPerPixel) / 8);
    // Entries are stored low byte first: the bytes 0x34, 0x12 make 0x1234.
    uint16_t palette[256];
    for (int i = 0; i < pixels.paletteEntries; ++i)
        palette[i] = static_cast<uint16_t>(pixels.data[2 * i] | pixels.data[2 * i + 1] << 8);
    const uint8_t* indices = pixels.data.data() + paletteBytes;
    std::vector<uint16_t> expanded(count);
    for (size_t i = 0; i < count; ++i) {
        // In 4-bit data pixels 6 and 7 share byte 3, and 6 takes the high half.
        if (pixels.bitsPerPixel == 8)
            expanded[i] = palette[indices[i]];
        else
            expanded[i] = palette[(i % 2 == 0) ? indices[i / 2] >> 4 : indices[i / 2] & 0xF];
    }
    return expanded;
}

} // namespace orvix
