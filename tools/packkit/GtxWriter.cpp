/*
 * Turns a texture's fields into file bytes, and builds textures from indices or ready pixels. The
 * factories store width and height as given, so the caller must pass data that fits them.
 */
#include "packkit/GtxWriter.h"

#include "packkit/ByteWriter.h"

namespace packkit {

std::vector<uint8_t> GtxTexture::bytes() const
{
    ByteWriter out;
    out.int16(format).int16(type).int16(width).int16(height).int32(0);
    if (format == PALETTE4 || format == PALETTE8) {
        const size_t entries = format == PALETTE4 ? 16 : 256;
        // Cuts a longer palette and fills a shorter one with zeros, so the indices start at a
        // fixed offset: 12 + 16 * 2 = 44 for PALETTE4.
        for (size_t i = 0; i < entries; ++i)
            out.int16(i < palette.size() ? palette[i] : 0);
    }
    out.raw(data);
    return out.bytes();
}

GtxTexture GtxTexture::paletted(Format format, uint16_t width, uint16_t height, std::vector<uint16_t> palette,
                                const std::vector<uint8_t>& indices)
{
    GtxTexture texture;
    texture.format = format;
    texture.type = 0;
    texture.width = width;
    texture.height = height;
    texture.palette = std::move(palette);
    if (format == PALETTE8) {
        texture.data = indices;
        return texture;
    }
    // Packs indices 3 and 10 as 0x3A. Pairs run through the whole image without a break at row
    // ends, and an odd count is completed with index 0.
    for (size_t i = 0; i < indices.size(); i += 2) {
        const uint8_t second = i + 1 < indices.size() ? indices[i + 1] : 0;
        texture.data.push_back(static_cast<uint8_t>((indices[i] & 0xF) << 4 | (second & 0xF)));
    }
    return texture;
}

GtxTexture GtxTexture::bytePixels(Format format, uint16_t width, uint16_t height, std::vector<uint8_t> pixels)
{
    GtxTexture texture;
    texture.format = format;
    texture.width = width;
    texture.height = height;
    texture.data = std::move(pixels);
    return texture;
}

} // namespace packkit
