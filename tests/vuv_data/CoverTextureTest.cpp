// Cover textures: sizes and memory, pixel formats, drawing with the
// reflection, and the hit box projected from the drawing's own matrices.

#include "support/CatalogueData.h"
#include "VUV/VUVTexture.h"
#include "VUV/VUVTransform.h"
#include "support/CapturedLog.h"
#include "support/GlTestContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using vuv::VUVTexture;
using vuv::VUVTransform;

// Follows a cover from encoded bytes through decoding, square sizing and pixel packing to the
// painted result and the touch test. Tests that upload or draw use this fixture for its GL
// context; the pixel conversions are static and run without it. The textures share one static
// memory total, so a texture left alive by one test would upset the zero totals checked in
// another. A hit test needs a box first, which comes from calcCollisionBox or from painting.
class VuvTexture : public testsupport::GlTestContext
{
};

// Callers pass temporary byte vectors, so the constructor has to be done with the encoded bytes
// before it returns.
std::unique_ptr<VUVTexture> texture(const std::vector<uint8_t>& bytes, int format = VUVTexture::FORMAT_RGBA8888)
{
    return std::make_unique<VUVTexture>(bytes.data(), int(bytes.size()), false, format);
}

TEST_F(VuvTexture, SquaresAndCountsMemoryUntilReleased)
{
    CatalogueFolders folders;
    // The longer edge rounded up to a power of two gives the side, and side * side * bytes per
    // pixel the memory: 300 x 100 gives 512, so 512 * 512 * 4 = 1048576, or * 3 = 786432 as
    // RGB888. RGBA5551 takes two bytes: 256 * 256 * 2 = 131072.
    const struct
    {
        int width, height, format, side, memory;
    } cases[] = {
        { 161, 255, VUVTexture::FORMAT_RGBA8888, 256, 262144 },  { 40, 40, VUVTexture::FORMAT_RGBA8888, 64, 16384 },
        { 300, 100, VUVTexture::FORMAT_RGBA8888, 512, 1048576 }, { 300, 100, VUVTexture::FORMAT_RGB888, 512, 786432 },
        { 161, 255, VUVTexture::FORMAT_RGBA5551, 256, 131072 },
    };
    int32_t total = 0;
    // Holding the textures lets the total grow from case to case; one destroyed inside the loop
    // would take its share off again.
    std::vector<std::unique_ptr<VUVTexture>> live;
    for (const auto& c : cases) {
        live.push_back(texture(png(c.width, c.height), c.format));
        EXPECT_NE(live.back()->name(), 0u) << c.width << " x " << c.height;
        EXPECT_EQ(live.back()->side(), c.side) << c.width << " x " << c.height;
        EXPECT_EQ(live.back()->memory(), c.memory) << c.width << " x " << c.height;
        // The picture keeps its own width, 161 for instance, although the texture is 256 wide.
        EXPECT_FLOAT_EQ(live.back()->imageWidth(), float(c.width));
        total += c.memory;
        EXPECT_EQ(VUVTexture::totalUsedMemory, total);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    live.clear();
    EXPECT_EQ(VUVTexture::totalUsedMemory, 0);
}

TEST_F(VuvTexture, UndecodableBytesMakeNoTexture)
{
    CatalogueFolders folders;
    const std::vector<uint8_t> junk = { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g' };
    testsupport::CaptureLog();
    auto none = texture(junk);
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: \"vuv image\" is damaged: a picture in it is neither a PNG nor a JPEG image; it is not shown\n");
    // A failed decode still yields an object; name 0 and memory 0 mark it as having no texture.
    EXPECT_EQ(none->name(), 0u);
    EXPECT_EQ(none->memory(), 0);
    EXPECT_EQ(VUVTexture::totalUsedMemory, 0);
    // These bytes are a proper PNG, so the refusal comes from the format value alone.
    auto unknownFormat = texture(png(8, 8), 1);
    EXPECT_EQ(unknownFormat->name(), 0u);
    EXPECT_EQ(VUVTexture::totalUsedMemory, 0);
}

TEST(VuvTexturePixels, PacksTheFormatsInPlace)
{
    // Two RGBA pixels lose their fourth byte, so the 5 moves from index 4 to index 3. The bytes
    // after the first six are left out of the comparison.
    std::vector<uint8_t> rgb = { 1, 2, 3, 4, 5, 6, 7, 8 };
    VUVTexture::convertPixels(rgb, VUVTexture::FORMAT_RGB888);
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6), (std::vector<uint8_t>{ 1, 2, 3, 5, 6, 7 }));

    // Red, green and blue keep their top five bits at shifts 11, 6 and 1, and a nonzero alpha sets
    // bit 0. So 8, 16, 24, 0 becomes 1 << 11 | 2 << 6 | 3 << 1 = 0x0886, while four sevens leave
    // only the alpha bit.
    std::vector<uint8_t> pixels = { 255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 1, 8, 16, 24, 0, 7, 7, 7, 7 };
    VUVTexture::convertPixels(pixels, VUVTexture::FORMAT_RGBA5551);
    const uint16_t expected[] = { 0xF801, 0x07C0, 0x003F, 0x0886, 0x0001 };
    for (size_t i = 0; i < 5; ++i) {
        uint16_t word;
        std::memcpy(&word, &pixels[i * 2], 2);
        EXPECT_EQ(word, expected[i]) << i;
    }
}

TEST(VuvTexturePixels, StretchesTheWholePictureOverTheSquare)
{
    const vuv::VUVImageRef image = vuv::imageFromBuffer(png(40, 20, true).data(), int(png(40, 20, true).size()));
    ASSERT_TRUE(image);
    // Twenty rows spread over 64: row 20 comes from about 20 * 20 / 64 = 6 and row 40 from about
    // 12, either side of the colour change at 10.
    const std::vector<uint8_t> square = VUVTexture::stretch(*image, 64);
    ASSERT_EQ(square.size(), 64u * 64u * 4u);
    const auto at = [&](int x, int y) { return &square[(size_t(y) * 64 + size_t(x)) * 4]; };
    EXPECT_EQ(at(0, 0)[0], 200); // top rows red
    EXPECT_EQ(at(63, 20)[0], 200);
    EXPECT_EQ(at(0, 63)[1], 200); // bottom rows green
    EXPECT_EQ(at(63, 40)[1], 200);
}

// A 161 x 255 cover moved by (10, 20) under a flat projection of the portrait
// view: its box spans x 90..250 and, 47 units up from the quad's centre,
// view y 140..394.
TEST_F(VuvTexture, HitBoxComesFromTheMatricesInForce)
{
    CatalogueData catalogue;
    auto cover = texture(png(161, 255));
    VUVTransform transform;
    // Viewport and projection both span 320 x 480, so one unit is one pixel and x = 0 falls at
    // 160; moved by 10, the centre lies at 170.
    transform.setViewport(0, 0, 320, 480);
    transform.setProjection(VUVTransform::ortho(-160, 160, -240, 240, 1, 1000));
    EXPECT_FALSE(cover->pointInRect(170, 267)) << "never painted";

    // The depth only has to lie between the planes at 1 and 1000; an orthographic projection does
    // not scale with it.
    transform.translate(10, 20, -560);
    cover->calcCollisionBox(transform);
    const struct
    {
        float x, y;
        bool hit;
    } cases[] = { { 170, 267, true },  { 90, 200, true },   { 250, 394, true },  { 170, 140, true },
                  { 252, 267, false }, { 170, 138, false }, { 170, 100, false }, { 60, 300, false } };
    for (const auto& c : cases)
        EXPECT_EQ(cover->pointInRect(c.x, c.y), c.hit) << c.x << ", " << c.y;

    // The same point hit a moment ago, so only the closing state can turn it down.
    catalogue.hooks.closing = true;
    EXPECT_FALSE(cover->pointInRect(170, 267));
}

TEST_F(VuvTexture, PaintsTheCoverAndItsFadingReflection)
{
    CatalogueData catalogue;
    auto cover = texture(png(100, 60, true));
    VUVTransform transform;
    transform.setViewport(0, 0, kWidth, kHeight);
    // y downwards, as the portrait view counts it.
    transform.setProjection(VUVTransform::ortho(-240, 240, 160, -160, 1, 1000));
    transform.apply();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    transform.push();
    cover->paint(transform, 0, 0, 0, 1, 0, 1, 1, true);
    transform.pop();
    // The pop restores the identity only if paint left its own pushes and pops balanced.
    EXPECT_EQ(transform.modelView(), VUVTransform::identity());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The picture upright (GL rows count upwards): red above, green below.
    EXPECT_TRUE(pixelIs(240, 160 + 20, { 200, 0, 40, 255 }, 4));
    // The cover is centred on row 160 and 60 high, so it fills rows 130 to 190 and both samples
    // lie well inside their colour.
    EXPECT_TRUE(pixelIs(240, 160 - 20, { 0, 200, 40, 255 }, 4));
    EXPECT_TRUE(pixelIs(100, 160, { 0, 0, 0, 255 })) << "nothing beside the cover";
    // The reflection: green mirrored under it at about half brightness,
    // fading to black away from it.
    const testsupport::Rgba near = readPixel(240, 160 - 30);
    EXPECT_NEAR(near.g, 94, 8);
    EXPECT_LT(near.r, 10);
    // Row 102 is 28 below the cover's lower edge at 130, near the end of a reflection as high as
    // the cover.
    const testsupport::Rgba far = readPixel(240, 160 - 58);
    EXPECT_LT(far.r + far.g, 20);
    EXPECT_GT(far.r, far.g) << "the picture's top row mirrored at the far end";

    // No calcCollisionBox call came before this: painting itself recorded the box.
    EXPECT_TRUE(cover->pointInRect(240, 480 - 160));
    EXPECT_FALSE(cover->pointInRect(400, 480 - 160));
}

// A game listed on one cover page only, whichever, has its cover.
TEST_F(VuvTexture, LoadResMakesTheCoverOfAGameOnACoverPage)
{
    // Slot 0 holds a priority in all three lists; what varies is which of slots 1 to 3, the cover
    // pages, is filled.
    for (const std::vector<int>& priorities :
         { std::vector<int>{ 1, 2, 0, 0 }, std::vector<int>{ 1, 0, 2, 0 }, std::vector<int>{ 1, 0, 0, 2 } }) {
        CatalogueData catalogue;
        catalogue.textures({ pack("GRND_EN.VUV", "Grind") });
        vuv::VUVGame& game = catalogue.entry(0, "GRND", priorities);
        game.LoadRes();
        ASSERT_NE(game.GetSplash(), nullptr) << priorities[1] << priorities[2] << priorities[3];
        EXPECT_NE(game.GetSplash()->name(), 0u);
        EXPECT_EQ(game.GetSplash()->side(), 64);
        EXPECT_EQ(game.GetName(), "Grind");
    }
}

} // namespace
