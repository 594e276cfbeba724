#pragma once
// Writes the social overlay's ".gtx" textures: a 12-byte little-endian header
// (format, component type, width, height, 4 bytes the reader skips) and the
// data. Paletted textures hold a 16- or 256-entry R5G6B5 palette followed by
// 4- or 8-bit indices (4-bit ones two to a byte, the first pixel in the high
// half); GL_RGB and GL_RGBA textures hold 4 bytes a pixel for 8-bit
// components and 2 bytes for 16-bit types. Rows are stored bottom row first.

#include <cstdint>
#include <vector>

namespace packkit {

struct GtxTexture
{
    enum Format : uint16_t
    {
        PALETTE4 = 0x8B92, // GL_PALETTE4_R5_G6_B5_OES
        PALETTE8 = 0x8B97, // GL_PALETTE8_R5_G6_B5_OES
        RGB = 0x1907,
        RGBA = 0x1908,
    };
    static constexpr uint16_t kUnsignedByte = 0x1401;

    uint16_t format = RGBA;
    uint16_t type = kUnsignedByte;
    uint16_t width = 0;
    uint16_t height = 0;
    // Paletted formats: written padded with zeros to 16 or 256 entries.
    std::vector<uint16_t> palette;
    // The indices or pixels as stored, bottom row first.
    std::vector<uint8_t> data;

    std::vector<uint8_t> bytes() const;

    // A paletted texture from one index per pixel, bottom row first.
    static GtxTexture paletted(Format format, uint16_t width, uint16_t height, std::vector<uint16_t> palette,
                               const std::vector<uint8_t>& indices);
    // A texture of 4-byte pixels (GL_RGBA or GL_RGB with 8-bit components).
    static GtxTexture bytePixels(Format format, uint16_t width, uint16_t height, std::vector<uint8_t> pixels);
};

} // namespace packkit
