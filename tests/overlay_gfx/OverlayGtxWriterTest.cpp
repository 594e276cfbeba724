// The ".gtx" writer against bytes worked out by hand.

#include "packkit/GtxWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using packkit::GtxTexture;
using Bytes = std::vector<uint8_t>;

// The header is made of little-endian 16-bit fields: format 0x8B92, type 0, width 2 and height 2,
// then four zero bytes.
TEST(OverlayGtxWriterTest, FourBitIndicesPackHighHalfFirstBehindAPaddedPalette)
{
    const GtxTexture texture = GtxTexture::paletted(GtxTexture::PALETTE4, 2, 2, { 0xF81F, 0x001F }, { 0, 1, 1, 0 });
    Bytes expected = {
        0x92, 0x8B, 0,    0,    2, 0, 2, 0, 0, 0, 0, 0, // header
        0x1F, 0xF8, 0x1F, 0x00, // entries 0 and 1
    };
    expected.resize(12 + 32, 0); // entries 2 to 15
    // Indices 0 and 1 share the byte 0x01, then 1 and 0 the byte 0x10.
    expected.insert(expected.end(), { 0x01, 0x10 });
    EXPECT_EQ(texture.bytes(), expected);
}

// The single entry is padded to 256, so 512 bytes of palette come before the two indices; 0x1234
// is stored low byte first.
TEST(OverlayGtxWriterTest, EightBitIndicesFollowAWholePalette)
{
    const Bytes bytes = GtxTexture::paletted(GtxTexture::PALETTE8, 1, 2, { 0x1234 }, { 0, 7 }).bytes();
    ASSERT_EQ(bytes.size(), 12u + 512 + 2);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 14),
              Bytes({ 0x97, 0x8B, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0x34, 0x12 }));
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), Bytes({ 0, 7 }));
}

// Format and type are stored low byte first, 0x1908 as 0x08, 0x19. The second texture is filled
// field by field because its pixel is one packed 16-bit value.
TEST(OverlayGtxWriterTest, PixelTexturesCarryTheirTypeAndData)
{
    EXPECT_EQ(GtxTexture::bytePixels(GtxTexture::RGBA, 1, 1, { 1, 2, 3, 4 }).bytes(),
              Bytes({ 0x08, 0x19, 0x01, 0x14, 1, 0, 1, 0, 0, 0, 0, 0, 1, 2, 3, 4 }));
    GtxTexture packed;
    packed.format = GtxTexture::RGB;
    packed.type = 0x8363; // GL_UNSIGNED_SHORT_5_6_5
    packed.width = 1;
    packed.height = 1;
    packed.data = { 0x1F, 0x00 };
    EXPECT_EQ(packed.bytes(), Bytes({ 0x07, 0x19, 0x63, 0x83, 1, 0, 1, 0, 0, 0, 0, 0, 0x1F, 0x00 }));
}

} // namespace
