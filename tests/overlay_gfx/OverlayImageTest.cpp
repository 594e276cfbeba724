// Overlay images: the ".gtx" parser (formats, palettes, flips, refusals),
// PNG pictures in square textures, and both upload paths of paletted data.

#include "support/OverlayGfxFixture.h"

#include "System/OvqGtxParser.h"
#include "System/OvqPngDecoder.h"
#include "System/OvqTextureUpload.h"
#include "packkit/PngImageFile.h"
#include "support/CapturedLog.h"

#include <string>

namespace overlaygfx {
namespace {

using orvix::CGLImage;
using orvix::OvqTexturePixels;
using packkit::GtxTexture;

// Runs the writer's bytes through the parser, so a test can state a texture by its indices and
// colours. The bytes are gone on return, so out has to hold its own data.
bool Parse(const GtxTexture& texture, bool flip, OvqTexturePixels& out, int maxSide = 4096)
{
    const std::vector<uint8_t> bytes = texture.bytes();
    return orvix::OVQParseGtx(bytes.data(), int(bytes.size()), flip, maxSide, "test.gtx", out);
}

// Palette entries lead the data, low byte first: 0x3F, 0x00 reads as 0x003F. This holds for
// paletted pixels alone, with index below paletteEntries.
uint16_t Entry(const OvqTexturePixels& pixels, int index)
{
    return uint16_t(pixels.data[2 * index] | pixels.data[2 * index + 1] << 8);
}

// A picture of four quadrants: red, green on top, blue, white below.
std::vector<uint8_t> QuadrantPng(int width, int height)
{
    std::vector<uint8_t> rgba;
    // Rows run from the top, as PNG stores them, unlike the bottom-first rows of a ".gtx".
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const Rgba c = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
            rgba.insert(rgba.end(), { c.r, c.g, c.b, c.a });
        }
    }
    return packkit::PngImageFile::encode(width, height, rgba);
}

// Red keeps its bits, green loses the lowest, blue shifts up by one and bit 0 becomes alpha:
// 0x001F turns into 0x003E plus alpha, 0x003F. The key 0xF81F is a case of its own. Shifting its
// bits with alpha clear would give 0xF83E, but it becomes 0xFFFE, white without alpha.
TEST(OverlayGtxParserTest, PaletteEntriesBecomeRgb5A1WithTheColourKeyTransparent)
{
    const struct
    {
        uint16_t rgb565, rgb5a1;
    } cases[] = {
        { 0x001F, 0x003F }, // blue moves up a bit
        { 0xF81F, 0xFFFE }, // the colour key: transparent
        { 0xF800, 0xF801 }, // red stays
        { 0x07E0, 0x07C1 }, // green loses its lowest bit
        { 0xFFFF, 0xFFFF }, { 0x0000, 0x0001 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvix::OVQPaletteEntryToRgb5A1(c.rgb565), c.rgb5a1) << std::hex << c.rgb565;

    OvqTexturePixels pixels;
    ASSERT_TRUE(
        Parse(GtxTexture::paletted(GtxTexture::PALETTE4, 2, 2, { 0xF81F, 0x001F }, { 0, 1, 1, 0 }), false, pixels));
    EXPECT_EQ(Entry(pixels, 0), 0xFFFE);
    EXPECT_EQ(Entry(pixels, 1), 0x003F);
    EXPECT_EQ(Entry(pixels, 2), 0x0001) << "padding entries are opaque black";
}

// Paletted formats have no type, so it is 0. The pitch is a row's length in bytes: 4 pixels take 2
// at 4 bits and 4 at 8 bits. Their data is the palette of 2-byte entries and then the indices, 32
// + 4 or 512 + 8 bytes.
TEST(OverlayGtxParserTest, EachFormatGetsItsUploadFormatPitchAndData)
{
    GtxTexture rgba4444 = GtxTexture::bytePixels(GtxTexture::RGBA, 2, 2, std::vector<uint8_t>(8, 1));
    rgba4444.type = GL_UNSIGNED_SHORT_4_4_4_4;
    GtxTexture rgba5551 = rgba4444;
    rgba5551.type = GL_UNSIGNED_SHORT_5_5_5_1;
    GtxTexture rgb565 = GtxTexture::bytePixels(GtxTexture::RGB, 2, 2, std::vector<uint8_t>(8, 1));
    rgb565.type = GL_UNSIGNED_SHORT_5_6_5;
    // RGB in bytes is stored with four bytes a pixel, 16 for 2 x 2, and uploaded with three, 12.
    // The pitch of 8 and the 32 bits go on describing the stored form, so they cannot be used to
    // step through data. The signed type is uploaded as unsigned.
    GtxTexture rgbSigned = GtxTexture::bytePixels(GtxTexture::RGB, 2, 2, std::vector<uint8_t>(16, 1));
    rgbSigned.type = GL_BYTE;
    const struct
    {
        GtxTexture texture;
        int format, type, pitch, bits, palette;
        size_t size;
    } cases[] = {
        { GtxTexture::paletted(GtxTexture::PALETTE4, 4, 2, {}, std::vector<uint8_t>(8)), GL_PALETTE4_RGB5_A1_OES, 0, 2,
          4, 16, 32 + 4 },
        { GtxTexture::paletted(GtxTexture::PALETTE8, 4, 2, {}, std::vector<uint8_t>(8)), GL_PALETTE8_RGB5_A1_OES, 0, 4,
          8, 256, 512 + 8 },
        { GtxTexture::bytePixels(GtxTexture::RGBA, 2, 2, std::vector<uint8_t>(16, 1)), GL_RGBA, GL_UNSIGNED_BYTE, 8, 32,
          0, 16 },
        { rgbSigned, GL_RGB, GL_UNSIGNED_BYTE, 8, 32, 0, 12 }, // the fourth bytes dropped
        { rgba4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 4, 16, 0, 8 },
        { rgba5551, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 4, 16, 0, 8 },
        { rgb565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 4, 16, 0, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << c.texture.format);
        OvqTexturePixels pixels;
        ASSERT_TRUE(Parse(c.texture, false, pixels));
        EXPECT_EQ(pixels.format, c.format);
        EXPECT_EQ(pixels.type, c.type);
        EXPECT_EQ(pixels.pitch, c.pitch);
        EXPECT_EQ(pixels.bitsPerPixel, c.bits);
        EXPECT_EQ(pixels.paletteEntries, c.palette);
        EXPECT_EQ(pixels.data.size(), c.size);
    }

    OvqTexturePixels rgb;
    ASSERT_TRUE(Parse(GtxTexture::bytePixels(GtxTexture::RGB, 2, 1, { 1, 2, 3, 9, 4, 5, 6, 9 }), false, rgb));
    EXPECT_EQ(rgb.data, std::vector<uint8_t>({ 1, 2, 3, 4, 5, 6 }));
}

// Whole rows change places and the order within a row stays, also for the two halves of a 4-bit
// byte: 0x01, 0x23, 0x45, 0x67 become 0x67, 0x45, 0x23, 0x01. The palette in front does not move;
// its entry 0x0001 is still first, converted to 0x0003.
TEST(OverlayGtxParserTest, FlipReversesTheRowsAndLeavesThePalette)
{
    OvqTexturePixels pixels;
    ASSERT_TRUE(
        Parse(GtxTexture::paletted(GtxTexture::PALETTE8, 2, 4, { 0x0001 }, { 0, 0, 1, 1, 2, 2, 3, 3 }), true, pixels));
    EXPECT_EQ(Entry(pixels, 0), 0x0003);
    EXPECT_EQ(std::vector<uint8_t>(pixels.data.begin() + 512, pixels.data.end()),
              std::vector<uint8_t>({ 3, 3, 2, 2, 1, 1, 0, 0 }));

    // pixels still holds the previous result, so parsing has to replace the data and not append to
    // it.
    ASSERT_TRUE(Parse(GtxTexture::paletted(GtxTexture::PALETTE4, 2, 4, {}, { 0, 1, 2, 3, 4, 5, 6, 7 }), true, pixels));
    EXPECT_EQ(std::vector<uint8_t>(pixels.data.begin() + 32, pixels.data.end()),
              std::vector<uint8_t>({ 0x67, 0x45, 0x23, 0x01 }));

    ASSERT_TRUE(
        Parse(GtxTexture::bytePixels(GtxTexture::RGBA, 1, 3, { 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3 }), true, pixels));
    EXPECT_EQ(pixels.data, std::vector<uint8_t>({ 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1 }));
}

// A valid 2 x 2 file has 12 bytes of header and 16 of data, so the two cut ones keep 11 and 27.
// The limit passed is 64, which makes 65 the first side refused. A refusal returns false and logs
// the name it was given.
TEST(OverlayGtxParserTest, RefusesFilesItCannotUploadNamingThem)
{
    const std::vector<uint8_t> good = GtxTexture::bytePixels(GtxTexture::RGBA, 2, 2, std::vector<uint8_t>(16)).bytes();
    GtxTexture unknown = GtxTexture::bytePixels(GtxTexture::RGBA, 2, 2, std::vector<uint8_t>(16));
    unknown.format = 0x1234;
    GtxTexture badType = GtxTexture::bytePixels(GtxTexture::RGB, 2, 2, std::vector<uint8_t>(8));
    badType.type = GL_UNSIGNED_SHORT_4_4_4_4;
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "shorter than its header", std::vector<uint8_t>(good.begin(), good.begin() + 11) },
        { "one byte short of its data", std::vector<uint8_t>(good.begin(), good.end() - 1) },
        { "an unknown format", unknown.bytes() },
        { "a type the format cannot take", badType.bytes() },
        { "a zero width", GtxTexture::bytePixels(GtxTexture::RGBA, 0, 2, {}).bytes() },
        { "a zero height", GtxTexture::bytePixels(GtxTexture::RGBA, 2, 0, {}).bytes() },
        { "a height above the largest texture",
          GtxTexture::bytePixels(GtxTexture::RGBA, 1, 65, std::vector<uint8_t>(260)).bytes() },
        { "a width above the largest texture",
          GtxTexture::bytePixels(GtxTexture::RGBA, 65, 1, std::vector<uint8_t>(260)).bytes() },
        { "4-bit indices on an odd width",
          GtxTexture::paletted(GtxTexture::PALETTE4, 3, 2, {}, std::vector<uint8_t>(6)).bytes() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OvqTexturePixels pixels;
        testsupport::CaptureLog();
        EXPECT_FALSE(orvix::OVQParseGtx(c.bytes.data(), int(c.bytes.size()), false, 64, "atlas.gtx", pixels));
        EXPECT_NE(testsupport::CapturedLog().find("atlas.gtx"), std::string::npos);
    }
    OvqTexturePixels pixels;
    EXPECT_TRUE(orvix::OVQParseGtx(good.data(), int(good.size()), false, 2, "atlas.gtx", pixels))
        << "a side equal to the largest texture is taken";
}

// The indices 2, 0, 1, 2 are packed as 0x20, 0x12; taking the low half first would give 0, 2, 2,
// 1. In the 8-bit texture index 255 reaches the padding and gives opaque black, as does entry 0,
// whose colour is 0.
TEST(OverlayGtxParserTest, ExpandedPalettesGiveEachPixelItsEntryHighHalfFirst)
{
    OvqTexturePixels pixels;
    ASSERT_TRUE(Parse(GtxTexture::paletted(GtxTexture::PALETTE4, 2, 2, { 0xF81F, 0x001F, 0xF800 }, { 2, 0, 1, 2 }),
                      false, pixels));
    EXPECT_EQ(orvix::OVQExpandPalette(pixels), std::vector<uint16_t>({ 0xF801, 0xFFFE, 0x003F, 0xF801 }));
    ASSERT_TRUE(Parse(GtxTexture::paletted(GtxTexture::PALETTE8, 3, 1, { 0, 0x001F }, { 1, 255, 0 }), false, pixels));
    EXPECT_EQ(orvix::OVQExpandPalette(pixels), std::vector<uint16_t>({ 0x003F, 0x0001, 0x0001 }));
}

// The high half holds the height's log2, the low half the pitch's: height 4 and pitch 8 give 0x23.
// 255 means there is no code: pitch 24 and height 3 are not powers of two, and 65536 is 2 to the
// 16th, while a half byte ends at 15.
TEST(OverlayImageSizeTest, SizeCodeHoldsLog2OfPitchAndHeightWhenBothArePowersOfTwo)
{
    const struct
    {
        int width, height, pitch, code;
    } cases[] = {
        { 8, 4, 8, 0x23 }, { 64, 64, 256, 0x68 }, { 1, 1, 1, 0x00 },
        { 6, 4, 24, 255 }, { 8, 3, 8, 255 },      { 16384, 1, 65536, 255 }, // a pitch past a nibble
    };
    for (const auto& c : cases) {
        CGLImage image;
        image.SetSize(c.width, c.height, c.pitch);
        EXPECT_EQ(image.GetSizeCode(), c.code) << c.width << " x " << c.height << ", pitch " << c.pitch;
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetPitch(), c.pitch);
    }
}

// Colours are multiplied by alpha: 200 x 128 / 255 is 100, and 100 and 50 become 50 and 25. The 1
// x 2 picture fills the left of rows 62 and 63 of the 64 x 64 square, its own top row first; the
// pixels around it are transparent black.
TEST(OverlayPngDecoderTest, PremultipliedPictureInTheLastRowsOfItsSquare)
{
    const std::vector<uint8_t> png = packkit::PngImageFile::encode(1, 2, { 200, 100, 50, 128, 10, 20, 30, 255 });
    OvqTexturePixels pixels;
    ASSERT_TRUE(orvix::OVQDecodePng(png.data(), int(png.size()), nullptr, pixels));
    EXPECT_EQ(pixels.width, 64);
    EXPECT_EQ(pixels.height, 64);
    EXPECT_EQ(pixels.format, GL_RGBA);
    EXPECT_EQ(pixels.type, GL_UNSIGNED_BYTE);
    ASSERT_EQ(pixels.data.size(), 64u * 64 * 4);
    const auto at = [&](int x, int y) {
        const uint8_t* p = &pixels.data[(size_t(y) * 64 + size_t(x)) * 4];
        return std::vector<uint8_t>(p, p + 4);
    };
    EXPECT_EQ(at(0, 62), std::vector<uint8_t>({ 100, 50, 25, 128 })) << "the picture's top row";
    EXPECT_EQ(at(0, 63), std::vector<uint8_t>({ 10, 20, 30, 255 }));
    EXPECT_EQ(at(0, 61), std::vector<uint8_t>({ 0, 0, 0, 0 }));
    EXPECT_EQ(at(1, 63), std::vector<uint8_t>({ 0, 0, 0, 0 }));
}

// The longer side decides: 10 x 200 needs 256. An exact fit is kept, one pixel more doubles the
// side, and an empty picture still gets 64.
TEST(OverlayPngDecoderTest, TextureSideDoublesFrom64UntilThePictureFits)
{
    const struct
    {
        int width, height, side;
    } cases[] = { { 0, 0, 64 }, { 100, 40, 128 }, { 64, 64, 64 }, { 65, 1, 128 }, { 10, 200, 256 }, { 1024, 3, 1024 } };
    for (const auto& c : cases)
        EXPECT_EQ(orvix::OVQPictureTextureSide(c.width, c.height), c.side) << c.width << " x " << c.height;
}

class OverlayImageTest : public OverlayGl
{
protected:
    void TearDown() override
    {
        // The upload mode is global, so a mode forced by one test would carry over into the next.
        orvix::OVQSetPaletteUpload(orvix::OvqPaletteUpload::AUTO);
        OverlayGl::TearDown();
    }
};

// The constructor reads the stream and closes it. Eight 8-bit indices make a pitch of 8, which
// with height 4 gives the code 0x23; the 6 x 4 RGBA image has a pitch of 24 and so gets 255.
TEST_F(OverlayImageTest, GtxImagesKeepSizeCodeFormatAndNearestFilter)
{
    BytesStream stream(GtxTexture::paletted(GtxTexture::PALETTE8, 8, 4, {}, std::vector<uint8_t>(32)).bytes());
    const CGLImage image(stream, false);
    EXPECT_TRUE(stream.closed);
    ASSERT_FALSE(image.IsNull());
    ASSERT_NE(image.GetTexture(), 0u);
    EXPECT_EQ(image.GetWidth(), 8);
    EXPECT_EQ(image.GetHeight(), 4);
    EXPECT_EQ(image.GetPitch(), 8);
    EXPECT_EQ(image.GetSizeCode(), 0x23);
    EXPECT_EQ(image.GetFormat(), GL_PALETTE8_RGB5_A1_OES);
    EXPECT_EQ(image.GetBitsPerPixel(), 8);
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, image.GetTexture());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);

    const auto notPowers = GtxImage(GtxTexture::bytePixels(GtxTexture::RGBA, 6, 4, std::vector<uint8_t>(96)));
    EXPECT_EQ(notPowers->GetPitch(), 24);
    EXPECT_EQ(notPowers->GetSizeCode(), 255);
}

TEST_F(OverlayImageTest, ImagesDeleteTheirTextureAndEmptyOnesHaveNone)
{
    // Kept outside the block so that GL can be asked about the name once the image is gone.
    // glIsTexture is true just for names that have been bound, so the check inside also shows that
    // the texture was set up.
    GLuint texture = 0;
    {
        const auto image = SolidImage(2, 2, kRed);
        texture = image->GetTexture();
        ASSERT_TRUE(glIsTexture(texture));
    }
    EXPECT_FALSE(glIsTexture(texture));

    const CGLImage empty;
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.GetTexture(), 0u);
}

TEST_F(OverlayImageTest, RefusedFilesGiveANullImage)
{
    // The header announces 2 x 2 RGBA pixels, 16 bytes, but 3 follow. The stream has to be closed
    // on this path too.
    BytesStream stream({ 0x08, 0x19, 0x01, 0x14, 2, 0, 2, 0, 0, 0, 0, 0, 1, 2, 3 });
    testsupport::CaptureLog();
    const CGLImage image(stream, false, "short.gtx");
    EXPECT_NE(testsupport::CapturedLog().find("short.gtx"), std::string::npos);
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.GetTexture(), 0u);
    EXPECT_TRUE(stream.closed);
}

// The forced modes give their answer whatever the driver offers. AUTO has to agree with the
// context's extension string, so the expected value is looked up at run time.
TEST_F(OverlayImageTest, PaletteUploadModeIsForcedOrAsked)
{
    orvix::OVQSetPaletteUpload(orvix::OvqPaletteUpload::EXPANDED);
    EXPECT_FALSE(orvix::OVQUploadsPalettesCompressed());
    orvix::OVQSetPaletteUpload(orvix::OvqPaletteUpload::COMPRESSED);
    EXPECT_TRUE(orvix::OVQUploadsPalettesCompressed());
    orvix::OVQSetPaletteUpload(orvix::OvqPaletteUpload::AUTO);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    EXPECT_EQ(orvix::OVQUploadsPalettesCompressed(),
              std::string(extensions).find("GL_OES_compressed_paletted_texture") != std::string::npos);
}

// GL takes each row as padded to the unpack alignment, 4 by default, so a row of 9 bytes would be
// read as 12 and the next would start 3 bytes late. The upload has to set an alignment that fits.
TEST_F(OverlayImageTest, RowsOfAnyLengthUploadWhole)
{
    // 3 x 2 of 8-bit RGB: rows of 9 bytes once the fourth bytes are gone.
    const auto image = GtxImage(
        GtxTexture::bytePixels(GtxTexture::RGB, 3, 2, { 255, 0,   0,   0, 0, 255, 0,   0, 0, 0,   255, 0, // bottom row
                                                        255, 255, 255, 0, 0, 0,   255, 0, 0, 255, 0,   0 }));
    // Not GL's default, so that restoring the caller's value can be told from a reset to 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    const auto again = GtxImage(GtxTexture::bytePixels(GtxTexture::RGB, 1, 1, { 1, 2, 3, 4 }));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 2) << "the caller's alignment comes back";
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    Begin();
    gfx->DrawImage(image.get(), 0, 0, 0);
    End();
    ExpectPixels({
        { 0, 0, kWhite },
        { 1, 0, kBlue },
        { 2, 0, kGreen },
        { 0, 1, kRed },
        { 1, 1, kGreen },
        { 2, 1, kBlue },
    });
}

TEST_F(OverlayImageTest, ColourKeyShowsWhatIsBehindAndBothUploadsAgree)
{
    // Rows bottom first: the picture's top row is index 1 then 0.
    const GtxTexture keyed = GtxTexture::paletted(GtxTexture::PALETTE4, 2, 2, { 0xF81F, 0x001F }, { 0, 1, 1, 0 });
    for (auto mode : { orvix::OvqPaletteUpload::COMPRESSED, orvix::OvqPaletteUpload::EXPANDED }) {
        SCOPED_TRACE(mode == orvix::OvqPaletteUpload::COMPRESSED ? "compressed" : "expanded");
        orvix::OVQSetPaletteUpload(mode);
        // The mode acts on the upload, which happens as the image is made, so it has to be set
        // before this.
        const auto image = GtxImage(keyed);
        Begin();
        gfx->m_color = 0xFFFF0000;
        // Red ground, drawn again for each mode; the key pixels have to let it through at (11, 10)
        // and (10, 11).
        gfx->FillRect(0, 0, 20, 20);
        gfx->DrawImage(image.get(), 10, 10, 0);
        End();
        ExpectPixels({
            { 10, 10, kBlue },
            { 11, 10, kRed },
            { 10, 11, kRed },
            { 11, 11, kBlue },
        });
    }
}

// As 7 is odd, i * 7 modulo 256 meets each of the 256 values once, so the 8-bit texture uses the
// whole palette, with the colour key at entry 3. Palette sums past 16 bits wrap in the cast.
TEST_F(OverlayImageTest, CompressedAndExpandedPalettesDrawTheSamePixels)
{
    std::vector<uint16_t> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back(uint16_t(i * 0x0101 + (i == 7 ? 0 : i * 37)));
    palette[3] = 0xF81F;
    std::vector<uint8_t> indices;
    for (int i = 0; i < 16 * 16; ++i)
        indices.push_back(uint8_t(i * 7));
    const GtxTexture textures[] = {
        GtxTexture::paletted(GtxTexture::PALETTE8, 16, 16, palette, indices),
        GtxTexture::paletted(GtxTexture::PALETTE4, 16, 16, palette, indices),
    };
    std::vector<uint8_t> frames[2];
    for (int path = 0; path < 2; ++path) {
        orvix::OVQSetPaletteUpload(path == 0 ? orvix::OvqPaletteUpload::COMPRESSED : orvix::OvqPaletteUpload::EXPANDED);
        glClear(GL_COLOR_BUFFER_BIT);
        Begin();
        for (int t = 0; t < 2; ++t) {
            const auto image = GtxImage(textures[t]);
            gfx->DrawImage(image.get(), 20 * t, 0, 0);
        }
        End();
        frames[path] = readFrame();
    }
    // Two empty frames would be equal as well, so first one pixel inside the image has to be
    // drawn.
    EXPECT_FALSE(OverlayPixel(5, 5) == kBlack);
    EXPECT_TRUE(frames[0] == frames[1]);
}

// The decoder puts the picture into the last rows of the square. Data runs from the bottom, so
// these are the texture's top rows, with the picture standing on its head. A region from (0, 0) in
// the picture's own size covers it, and transform 1 turns it upright.
TEST_F(OverlayImageTest, PicturesGetASquareTextureAndShowUprightWithTransform1)
{
    const struct
    {
        int width, height, side;
    } cases[] = { { 100, 40, 128 }, { 64, 64, 64 }, { 10, 200, 256 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<uint8_t> png = QuadrantPng(c.width, c.height);
        CGLImage picture(reinterpret_cast<const char*>(png.data()), int(png.size()));
        EXPECT_FALSE(picture.IsNull());
        ASSERT_NE(picture.GetTexture(), 0u);
        // The size is the square's, not the picture's, so a caller has to remember the picture's
        // own size for DrawRegion.
        EXPECT_EQ(picture.GetWidth(), c.side);
        EXPECT_EQ(picture.GetHeight(), c.side);
        EXPECT_EQ(picture.GetPitch(), c.side * 4);

        glClear(GL_COLOR_BUFFER_BIT);
        Begin();
        gfx->DrawRegion(&picture, 0, 0, c.width, c.height, 1, 0, 0, 0);
        End();
        ExpectPixels({
            { 0, 0, kRed },
            { c.width - 1, 0, kGreen },
            { 0, c.height - 1, kBlue },
            { c.width - 1, c.height - 1, kWhite },
            { c.width, c.height - 1, kBlack },
        });
    }
}

// Each refusal is one line naming the picture as its reader says, with the
// reason.
TEST_F(OverlayImageTest, PicturesThatDoNotDecodeOrAreTooLargeGiveNoTexture)
{
    const std::string garbage = "not a picture";
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        { "garbage", std::vector<uint8_t>(garbage.begin(), garbage.end()), "Not a PNG file" },
        { "nothing", {}, "no PNG bytes" },
        { "2000 x 10", QuadrantPng(2000, 10), "larger than 1024 pixels a side" },
        { "10 x 1025", QuadrantPng(10, 1025), "larger than 1024 pixels a side" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The complete log is compared, so a refusal may log nothing else. The name goes in as
        // given, which is why callers bring their own quotes.
        const auto refusal = [&](const std::string& picture) {
            return "ERROR: overlay: " + picture + " is refused: " + c.reason + "\n";
        };
        OvqTexturePixels pixels;
        testsupport::CaptureLog();
        EXPECT_FALSE(orvix::OVQDecodePng(c.bytes.data(), int(c.bytes.size()), "\"cut.png\"", pixels));
        EXPECT_EQ(testsupport::CapturedLog(), refusal("\"cut.png\""));
        EXPECT_TRUE(pixels.data.empty());

        testsupport::CaptureLog();
        const CGLImage picture(reinterpret_cast<const char*>(c.bytes.data()), int(c.bytes.size()),
                               "the downloaded picture \"c3\"");
        EXPECT_EQ(testsupport::CapturedLog(), refusal("the downloaded picture \"c3\""));
        // Unlike a refused ".gtx", this image is not null: it has the side of an empty picture,
        // 64, and texture 0. To learn whether there is a picture, ask GetTexture and not IsNull.
        EXPECT_FALSE(picture.IsNull());
        EXPECT_EQ(picture.GetTexture(), 0u);
        EXPECT_EQ(picture.GetWidth(), 64);
    }
    const std::vector<uint8_t> largest = QuadrantPng(1024, 1024);
    const CGLImage picture(reinterpret_cast<const char*>(largest.data()), int(largest.size()));
    EXPECT_NE(picture.GetTexture(), 0u) << "1024 pixels a side is still taken";
    EXPECT_EQ(picture.GetWidth(), 1024);
}

} // namespace
} // namespace overlaygfx
