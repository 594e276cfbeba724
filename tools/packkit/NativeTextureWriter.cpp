/*
 * Serialises the struct field by field without checking one field against another, so a header
 * that contradicts its data is written as asked. The PVRTC helpers are separate: one packs a
 * colour word, the other turns blocks into bytes that can serve as a texture's data.
 */
#include "packkit/NativeTextureWriter.h"

#include "packkit/ByteWriter.h"

namespace packkit {

uint32_t NativeTexture::bitsOf(uint32_t pixelType)
{
    switch (pixelType) {
    case 0x01:
    case 0x10:
    case 0x11:
    case 0x13:
    case 0x17:
        return 16;
    case 0x12:
        return 32;
    case 0x15:
        return 24;
    case 0x16:
        return 8;
    case 0x18:
        return 2;
    case 0x19:
        return 4;
    default:
        return 0;
    }
}

std::vector<uint8_t> NativeTexture::bytes() const
{
    ByteWriter out;
    // The length 4 takes in the literal's closing NUL.
    out.raw(std::string("BTEX")).raw(std::string("pvr", 4));
    // 52 is the header's own length: thirteen 4-byte fields, from this one to the int32 after
    // "PVR!".
    out.int32(52).int32(int32_t(height)).int32(int32_t(width)).int32(int32_t(mipCount));
    out.int32(int32_t(pixelType | (alpha ? 0x8000 : 0)));
    out.int32(int32_t(data.size()) + dataSizeError);
    out.int32(int32_t(bitsPerPixel ? bitsPerPixel : bitsOf(pixelType)));
    out.int32(0).int32(0).int32(0).int32(0);
    out.raw(std::string("PVR!")).int32(1);
    out.raw(data);
    return out.bytes();
}

uint32_t pvrtcOpaqueColors(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t br, uint8_t bg, uint8_t bb, bool mode)
{
    // Blue loses its lowest bit to leave bit 0 free for the mode: 31 becomes 15 << 1 = 30.
    const uint32_t a = 0x8000u | uint32_t(ar & 31) << 10 | uint32_t(ag & 31) << 5 | uint32_t((ab >> 1) & 15) << 1;
    const uint32_t b = 0x8000u | uint32_t(br & 31) << 10 | uint32_t(bg & 31) << 5 | uint32_t(bb & 31);
    return b << 16 | a | (mode ? 1u : 0u);
}

std::vector<uint8_t> pvrtcData(const std::vector<PvrtcBlock>& rowMajor, const std::vector<uint32_t>& storageOrder)
{
    ByteWriter out;
    // Each position must be below rowMajor.size().
    for (uint32_t position : storageOrder)
        out.int32(int32_t(rowMajor[position].modulation)).int32(int32_t(rowMajor[position].color));
    return out.bytes();
}

} // namespace packkit
