/*
 * Checks how the GL driver creates, loads, locks and draws textures. Textures come from images,
 * from native files built in memory, from a bare size or as render targets; the tests draw them
 * with drawTexture, at a known number of pixels per texel, and compare single pixels of the frame.
 * Locked memory lists the top row first while GL pixel rows count from the bottom, so texel row 0
 * shows up at the highest GL row of the drawn area. Some tests replace the fixture's driver, and
 * they call freshContext before making their own.
 */
#include "support/GlCallCounter.h"
#include "support/GlDriverTestContext.h"
#include "packkit/NativeTextureWriter.h"

#include "CreateDevice.h"
#include "EngineDevice.h"
#include "io/IReadFile.h"
#include "video/CCommonGLTexture.h"
#include "video/CImage.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace engine;
using packkit::NativeTexture;
using testsupport::GlCallCounter;
using testsupport::Rgba;

struct GLTexture : testsupport::GlDriverTestContext
{
    // Draws the texture over (0, 0)-(w, h) in GL pixels, nearest sampling.
    void drawTexture(video::ITexture* texture, float w, float h, video::E_MATERIAL_TYPE type = video::EMT_SOLID)
    {
        texture->MinFilter = texture->MagFilter = 0;
        // The filter fields are written directly, so their pending bits are set by hand along with
        // them.
        texture->PendingParameters |= 0x3;
        setPixelProjection();
        video::SMaterial material = flatMaterial(type);
        material.setTexture(0, texture);
        driver->setMaterial(material);
        drawRectangle(0, 0, w, h, video::SColor(255, 255, 255, 255));
        // Draws may still be queued at this point; flushing lets the caller read pixels straight
        // away.
        driver->flush();
    }

    // Returns null when the driver refuses the file. The reader works on the memory of the local
    // vector and is told not to free it, so it has to be dropped before the vector goes out of
    // scope.
    video::ITexture* loadNative(const NativeTexture& file, const char* name)
    {
        std::vector<uint8_t> bytes = file.bytes();
        io::IReadFile* read = io::createMemoryReadFile(bytes.data(), s32(bytes.size()), name, false);
        video::ITexture* texture = driver->getTexture(read);
        read->drop();
        return texture;
    }

    // The fixture's driver dropped and a new context made, for a test that
    // makes its own driver.
    void freshContext()
    {
        // The driver goes first, while the context it was made on still exists. Afterwards driver
        // is null, and the test has to assign one of its own before using the drawing helpers.
        driver->drop();
        driver = nullptr;
        TearDownTestSuite();
        createContext(kWidth, kHeight);
    }

    // Asks GL for the filter actually in force, rather than the texture object's own MinFilter
    // field. The texture stays bound afterwards.
    static GLint boundMinFilter(video::ITexture* texture)
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<video::CCommonGLTexture*>(texture)->getOpenGLTextureName());
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    }
};

// An image of 5 x 3 pixels whose rows differ, so that a wrong row pitch
// shows as a skewed picture.
video::IImage* rowImage(video::ECOLOR_FORMAT format)
{
    // Five pixels take 10 bytes at 16 bits and 15 bytes at 24 bits. GL's default unpack alignment
    // of 4 would step 12 or 16 bytes per row, so an upload that ignores the pitch shears the
    // picture. The caller drops the returned image.
    video::IImage* image = new video::CImage(format, core::dimension2d<s32>(5, 3));
    const video::SColor rows[3] = { video::SColor(255, 255, 0, 0), video::SColor(255, 0, 255, 0),
                                    video::SColor(255, 0, 0, 255) };
    for (s32 y = 0; y < 3; ++y)
        for (s32 x = 0; x < 5; ++x)
            image->setPixel(x, y, rows[y]);
    return image;
}

} // namespace

// Each case pairs an image format with the option in force and the texture format that should
// result. ECF_R5G6B5 shows the effect of the options best: it becomes 32 bits under one and keeps
// its format under the other.
TEST_F(GLTexture, EveryImageFormatReadsBackInItsRows)
{
    struct Case
    {
        video::ECOLOR_FORMAT image;
        u32 options;
        video::ECOLOR_FORMAT texture;
    };
    const Case cases[] = {
        { video::ECF_A8R8G8B8, video::EDO_TEXTURE_ALWAYS_32_BIT, video::ECF_A8R8G8B8 },
        { video::ECF_R5G6B5, video::EDO_TEXTURE_ALWAYS_32_BIT, video::ECF_A8R8G8B8 },
        { video::ECF_A1R5G5B5, 0, video::ECF_A1R5G5B5 },
        { video::ECF_A8R8G8B8, video::EDO_TEXTURE_ALWAYS_16_BIT, video::ECF_A1R5G5B5 },
        { video::ECF_R8G8B8, video::EDO_TEXTURE_NO_ALPHA_CHANNEL, video::ECF_R8G8B8 },
        { video::ECF_R5G6B5, video::EDO_TEXTURE_NO_ALPHA_CHANNEL, video::ECF_R5G6B5 },
    };
    // 16-bit images widen 5 and 6 bits by shifting: 248 and 252 for full channels.
    const Rgba expected[3] = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 } };
    int n = 0;
    for (const Case& c : cases) {
        // Options last from one case to the next, so the whole format group and the no-alpha
        // option are cleared before the case sets its own.
        driver->setOption(video::EDO_TEXTURE_FORMAT_GROUP | video::EDO_TEXTURE_NO_ALPHA_CHANNEL, false);
        driver->setOption(c.options, true);
        video::IImage* image = rowImage(c.image);
        const std::string name = "rows" + std::to_string(n++);
        video::ITexture* texture = driver->addTexture(name.c_str(), image);
        image->drop();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getColorFormat(), c.texture) << "image format " << c.image;
        driver->clearBuffers(video::ECB_COLOR);
        // Every texel covers 10 x 10 pixels. Columns 5, 25 and 45 are the middles of texels 0, 2
        // and 4, and rows 25, 15 and 5 are the middles of texel rows 0, 1 and 2. The tolerance of
        // 7 is the gap between 255 and the 248 of a widened 5-bit channel.
        drawTexture(texture, 50, 30);
        // Texel row 0 (the image's top) covers GL rows 20 to 29.
        for (int row = 0; row < 3; ++row)
            for (int x : { 5, 25, 45 })
                EXPECT_TRUE(pixelIs(x, 25 - 10 * row, expected[row], 7)) << "image format " << c.image;
    }
}

TEST_F(GLTexture, AlphaImagesBecomeAlphaTextures)
{
    video::IImage* image = new video::CImage(video::ECF_A8, core::dimension2d<s32>(3, 1));
    // One byte per pixel, so three bytes fill the 3 x 1 image.
    std::memset(image->lock(), 128, 3);
    video::ITexture* texture = driver->addTexture("alpha", image);
    image->drop();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getColorFormat(), video::ECF_A8);
}

// A width of zero must give null, leave no entry in the driver's texture list and log exactly one
// error.
TEST_F(GLTexture, ImagesGivingNoGlTextureAreFailures)
{
    EXPECT_EQ(driver->addTexture(core::dimension2d<s32>(0, 4), "empty", video::ECF_A8R8G8B8), nullptr);
    EXPECT_EQ(driver->getTextureCount(), 0u);
    EXPECT_EQ(logger->at(ELL_ERROR).size(), 1u); // "Invalid size of image for OpenGL Texture."
}

TEST_F(GLTexture, NativeFilesShowPlainAndPvrtcLevels)
{
    NativeTexture plain;
    plain.pixelType = 0x12;
    plain.width = plain.height = 2;
    plain.data = { 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255 };

    // PVRTC 4 bpp, 8 x 8 and one mip level: every block green.
    NativeTexture pvrtc;
    pvrtc.pixelType = 0x19;
    pvrtc.width = pvrtc.height = 8;
    pvrtc.mipCount = 1;
    const packkit::PvrtcBlock green{ 0, packkit::pvrtcOpaqueColors(0, 31, 0, 0, 31, 0, false) };
    // A 4 bpp block takes 8 bytes for 4 x 4 pixels, so the 8 x 8 base level needs four blocks. The
    // 4 x 4 level below it also takes four, since PVRTC levels are stored as at least 2 x 2
    // blocks; that makes eight.
    pvrtc.data = packkit::pvrtcData(std::vector<packkit::PvrtcBlock>(8, green), { 0, 1, 2, 3, 4, 5, 6, 7 });

    // 1-5-5-5 words with alpha on top: opaque blue.
    NativeTexture argb;
    argb.pixelType = 0x01;
    argb.width = argb.height = 1;
    // The low byte comes first, so the word is 0x801F: the top bit is alpha, and the five lowest
    // bits are blue at full strength.
    argb.data = { 0x1F, 0x80 };

    const struct
    {
        const NativeTexture* file;
        Rgba color;
    } cases[] = { { &plain, { 255, 0, 0, 255 } }, { &pvrtc, { 0, 255, 0, 255 } }, { &argb, { 0, 0, 255, 255 } } };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "native" + std::to_string(n++) + ".btex";
        video::ITexture* texture = loadNative(*c.file, name.c_str());
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_EQ(texture->getOriginalSize().Width, s32(c.file->width));
        driver->clearBuffers(video::ECB_COLOR);
        drawTexture(texture, 40, 40);
        // The file is one flat colour, so the middle of the 40 x 40 area must match exactly.
        EXPECT_TRUE(pixelIs(20, 20, c.color, 0)) << name;
    }
    EXPECT_TRUE(logger->at(ELL_ERROR).empty());
}

TEST_F(GLTexture, BrokenNativeFilesGiveNoTexture)
{
    NativeTexture good;
    good.pixelType = 0x19;
    good.width = good.height = 8;
    // An 8 x 8 PVRTC level takes 32 bytes, so this file is complete as it stands, and every broken
    // variant below differs from it in one way.
    good.data.assign(32, 0);
    NativeTexture inconsistent = good;
    inconsistent.dataSizeError = 1;
    NativeTexture overrun = good;
    // The data holds the base level only, so the two further levels have no bytes to come from.
    overrun.mipCount = 2;
    std::vector<uint8_t> truncated = good.bytes();
    // The size was written for the full data, and cutting one byte afterwards leaves fewer bytes
    // than it states.
    truncated.resize(truncated.size() - 1);

    EXPECT_EQ(loadNative(inconsistent, "inconsistent.btex"), nullptr);
    EXPECT_EQ(loadNative(overrun, "overrun.btex"), nullptr);
    io::IReadFile* read = io::createMemoryReadFile(truncated.data(), s32(truncated.size()), "cut.btex", false);
    EXPECT_EQ(driver->getTexture(read), nullptr);
    read->drop();
    EXPECT_EQ(driver->getTextureCount(), 0u);
    // Comparing the whole list fixes the number and order of the messages too. The cut file fails
    // the same rule as the inconsistent one, before its levels are looked at.
    EXPECT_EQ(logger->at(ELL_ERROR),
              (std::vector<std::string>{
                  "Native texture refused (data size differs from the bytes present): inconsistent.btex",
                  "Native texture refused (levels run past the data): overrun.btex",
                  "Native texture refused (data size differs from the bytes present): cut.btex" }))
        << "each refusal names its rule and its file";
}

TEST_F(GLTexture, NativeFilesWithoutMipLevelsFilterLinearly)
{
    // Mip maps are asked for, yet a file with a single level must still get a plain linear filter:
    // GL treats a texture as incomplete when its filter needs levels that it lacks.
    driver->setOption(video::EDO_TEXTURE_CREATE_MIP_MAPS, true);
    NativeTexture file;
    file.pixelType = 0x16;
    file.width = file.height = 4;
    file.data.assign(16, 200);
    video::ITexture* single = loadNative(file, "single.btex");
    file.mipCount = 2;
    // At one byte per pixel, the levels of 4 x 4, 2 x 2 and 1 x 1 take 16 + 4 + 1 bytes; mipCount
    // counts the two below the base.
    file.data.assign(16 + 4 + 1, 200);
    video::ITexture* mipped = loadNative(file, "mipped.btex");
    ASSERT_NE(single, nullptr);
    ASSERT_NE(mipped, nullptr);
    EXPECT_EQ(boundMinFilter(single), GL_LINEAR);
    EXPECT_EQ(boundMinFilter(mipped), GL_LINEAR_MIPMAP_NEAREST);
}

TEST_F(GLTexture, RenderTargetsRoundTripThroughTheirFramebuffer)
{
    video::ITexture* target = driver->addRenderTargetTexture(core::dimension2d<s32>(64, 32), "target");
    ASSERT_NE(target, nullptr);
    ASSERT_NE(static_cast<video::CCommonGLTexture*>(target)->getFrameBufferName(), 0u);

    driver->setClearColor(video::SColor(255, 0, 0, 255));
    // Setting the target with the colour flag clears it to the blue set just before, which is what
    // the top half still shows later.
    ASSERT_TRUE(driver->setRenderTarget(target, video::ECB_COLOR));
    core::matrix4 projection;
    // Maps x from 0 to 64 and y from 0 to 32 onto -1 to 1. The y scale is positive, so y = 0 is
    // the bottom edge and the rectangle fills the lower half.
    projection[0] = 2.0f / 64;
    projection[5] = 2.0f / 32;
    projection[12] = -1.0f;
    projection[13] = -1.0f;
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setMaterial(flatMaterial());
    drawRectangle(0, 0, 64, 16, video::SColor(255, 255, 0, 0)); // the bottom half red
    driver->flush();
    ASSERT_TRUE(driver->setRenderTarget(nullptr, 0));

    // The lock reads the pixels back, top row first.
    const u32* pixels = static_cast<const u32*>(target->lock(true));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xFF0000FFu); // top: blue
    // Row 31, column 10: a pixel of the bottom row, as the lock lists rows from the top.
    EXPECT_EQ(pixels[31 * 64 + 10], 0xFFFF0000u); // bottom: red
    target->unlock();

    // Drawn on screen, the target keeps its picture the right way up.
    driver->setClearColor(video::SColor(255, 0, 0, 0));
    driver->clearBuffers(video::ECB_COLOR);
    drawTexture(target, 64, 32);
    EXPECT_TRUE(pixelIs(10, 5, Rgba{ 255, 0, 0, 255 }));
    EXPECT_TRUE(pixelIs(10, 28, Rgba{ 0, 0, 255, 255 }));
}

// A lock hands out the texture's own pixels in its own format: a lock and
// unlock leaves the picture as it was, and edits through the lock show.
TEST_F(GLTexture, LocksReadTheRealPixelsInTheTexturesFormat)
{
    driver->setClearColor(video::SColor(255, 0, 0, 0));
    // With this option on, 16-bit images would become 32-bit textures, as the format test shows,
    // and the 16-bit lock paths would go unused.
    driver->setOption(video::EDO_TEXTURE_ALWAYS_32_BIT, false);
    for (const video::ECOLOR_FORMAT format : { video::ECF_A8R8G8B8, video::ECF_A1R5G5B5, video::ECF_R5G6B5 }) {
        SCOPED_TRACE(format);
        video::IImage* image = rowImage(format);
        video::ITexture* texture = driver->addTexture(("rows" + std::to_string(format)).c_str(), image);
        image->drop();
        ASSERT_NE(texture, nullptr);
        // 16-bit images make 16-bit textures.
        ASSERT_EQ(texture->getColorFormat(), format == video::ECF_R5G6B5 ? video::ECF_A1R5G5B5 : format);

        void* pixels = texture->lock(false);
        ASSERT_NE(pixels, nullptr);
        // This image works directly on the locked memory, so setPixel on it edits the texture.
        // That has to happen before unlock, which sends the pixels to GL.
        video::CImage locked(texture->getColorFormat(), texture->getSize(), pixels, true, false);
        // The last column of the first row and the first column of the last row: a wrong pitch or
        // a reversed row order would change at least one of them.
        EXPECT_EQ(locked.getPixel(4, 0), video::SColor(255, 255, 0, 0));
        EXPECT_EQ(locked.getPixel(0, 2), video::SColor(255, 0, 0, 255));
        locked.setPixel(0, 0, video::SColor(255, 0, 255, 0));
        texture->unlock();

        driver->clearBuffers(video::ECB_COLOR);
        // At one pixel per texel, GL row 2 is the top row of the image and row 0 the bottom one.
        drawTexture(texture, 5, 3);
        EXPECT_TRUE(pixelIs(0, 2, Rgba{ 0, 255, 0, 255 })) << "the edit";
        EXPECT_TRUE(pixelIs(4, 2, Rgba{ 255, 0, 0, 255 })) << "the rest of the top row";
        EXPECT_TRUE(pixelIs(2, 0, Rgba{ 0, 0, 255, 255 })) << "the bottom row";
    }

    // A texture made from a size starts transparent black.
    video::ITexture* blank = driver->addTexture(core::dimension2d<s32>(4, 4), "blank");
    ASSERT_NE(blank, nullptr);
    const u32* pixels = static_cast<const u32*>(blank->lock(true));
    ASSERT_NE(pixels, nullptr);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[i], 0u) << i;
    blank->unlock();
}

// GL ES cannot read an alpha texture back, so it keeps its own pixels: a
// glyph atlas locks it again and again, each time seeing what it wrote.
TEST_F(GLTexture, AlphaTexturesKeepTheirPixelsForLocks)
{
    video::IImage* image = new video::CImage(video::ECF_A8, core::dimension2d<s32>(4, 2));
    u8* bytes = static_cast<u8*>(image->lock());
    const u8 coverage[8] = { 0, 64, 128, 255, 255, 128, 64, 0 };
    std::memcpy(bytes, coverage, sizeof coverage);
    video::ITexture* texture = driver->addTexture("coverage", image);
    // The first round below expects 0 here, not 99, so the texture must have taken its own copy
    // when it was added.
    bytes[0] = 99; // the caller's later edits stay its own
    image->unlock();
    image->drop();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->getColorFormat(), video::ECF_A8);

    // Round 0 sees the original 0, 64, 128 and then writes 255 to the first byte; round 1 has to
    // find that 255.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        u8* locked = static_cast<u8*>(texture->lock(false));
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(std::vector<u8>(locked, locked + 3), std::vector<u8>({ u8(round ? 255 : 0), 64, 128 }));
        locked[0] = 255;
        texture->unlock();
    }
    EXPECT_TRUE(logger->at(ELL_ERROR).empty());

    // White through the coverage over black: the edit reached GL.
    driver->setClearColor(video::SColor(255, 0, 0, 0));
    driver->clearBuffers(video::ECB_COLOR);
    // White blended by coverage over black gives the coverage as the red value. Pixel (0, 1) is
    // the edited byte, (2, 1) is the 128 of the top row and (3, 0) is the last byte, 0.
    drawTexture(texture, 4, 2, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
    EXPECT_NEAR(readPixel(0, 1).r, 255, 1) << "the edit";
    EXPECT_NEAR(readPixel(2, 1).r, 128, 2);
    EXPECT_NEAR(readPixel(3, 0).r, 0, 1);
}

TEST_F(GLTexture, WithoutNpotSupportImagesAreScaledToPowersOfTwo)
{
    // Scanning a list that lacks the NPOT extension switches the feature off, so the 5 x 3 image
    // has to grow to 8 x 4. The original size still reports 5 x 3.
    driver->scanExtensions("GL_OES_framebuffer_object");
    ASSERT_FALSE(driver->queryFeature(video::EVDF_TEXTURE_NPOT));
    video::IImage* image = rowImage(video::ECF_A8R8G8B8);
    video::ITexture* texture = driver->addTexture("rows", image);
    image->drop();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(5, 3));
    // A lock holds the pixels GL has, in the texture's own size: the image
    // stretched over every one of them.
    void* pixels = texture->lock(true);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(texture->getSize(), core::dimension2d<s32>(8, 4));
    video::CImage locked(texture->getColorFormat(), texture->getSize(), pixels, true, false);
    // Column 7 and row 3 exist only in the enlarged picture, so these two reads prove that the
    // image was stretched to the far corners and not padded.
    EXPECT_EQ(locked.getPixel(7, 0), video::SColor(255, 255, 0, 0));
    EXPECT_EQ(locked.getPixel(7, 3), video::SColor(255, 0, 0, 255));
    texture->unlock();

    // Three rows stretched over four, five columns over eight.
    driver->setClearColor(video::SColor(255, 0, 0, 0));
    driver->clearBuffers(video::ECB_COLOR);
    drawTexture(texture, 8, 4);
    EXPECT_TRUE(pixelIs(0, 3, Rgba{ 255, 0, 0, 255 })) << "the top row";
    EXPECT_TRUE(pixelIs(7, 3, Rgba{ 255, 0, 0, 255 }));
    EXPECT_TRUE(pixelIs(0, 0, Rgba{ 0, 0, 255, 255 })) << "the bottom row";
    EXPECT_TRUE(pixelIs(7, 0, Rgba{ 0, 0, 255, 255 }));
}

// A device made on an EGL context of its own, given no loader, fetches the
// framebuffer functions itself: its textures lock, take writes and show them.
TEST_F(GLTexture, ADeviceGivenNoLoaderLocksWritesAndShowsItsTextures)
{
    freshContext();
    EngineDevice* device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(kWidth, kHeight));
    ASSERT_NE(device, nullptr);
    driver = static_cast<video::COpenGLESDriver*>(device->getVideoDriver());
    // The extra reference keeps the driver alive once the device that made it is dropped.
    driver->grab();
    device->drop();
    video::ITexture* texture = solidTexture("solid", video::SColor(255, 255, 0, 0));
    ASSERT_NE(texture, nullptr);
    u32* pixels = static_cast<u32*>(texture->lock(false));
    ASSERT_NE(pixels, nullptr);
    // The texture is 2 x 2, so index 3 is its last pixel. The write to index 0 below changes the
    // top left one, which is GL pixel (0, 1).
    EXPECT_EQ(pixels[3], 0xFFFF0000u) << "read back";
    pixels[0] = 0xFF00FF00u;
    texture->unlock();
    drawTexture(texture, 2, 2);
    EXPECT_TRUE(pixelIs(0, 1, Rgba{ 0, 255, 0, 255 })) << "the write";
    EXPECT_TRUE(pixelIs(1, 0, Rgba{ 255, 0, 0, 255 })) << "the rest";
}

// Without framebuffer functions GL gives no pixels back: a texture made
// empty, whose pixels are known, still locks from transparent black and
// its writes reach GL; one made from an image is refused.
TEST_F(GLTexture, WithoutFramebuffersTexturesMadeEmptyStillLock)
{
    freshContext();
    SEngineCreationParameters params;
    params.DriverType = video::EDT_OGLES1;
    params.WindowSize = core::dimension2d<s32>(kWidth, kHeight);
    // Answers null for every function name, which leaves the driver without framebuffer functions.
    params.GLLoader = [](const char*) -> void* { return nullptr; };
    driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
    ASSERT_NE(driver, nullptr);
    ASSERT_FALSE(driver->getExtensionFunctions().hasFramebufferObject());

    video::ITexture* empty = driver->addTexture(core::dimension2d<s32>(4, 2), "empty");
    ASSERT_NE(empty, nullptr);
    u32* pixels = static_cast<u32*>(empty->lock(false));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(std::vector<u32>(pixels, pixels + 8), std::vector<u32>(8, 0u));
    // One green pixel at the top left and red elsewhere, so the drawn result shows both that the
    // write arrived and that it landed in the right place.
    for (u32 i = 0; i < 8; ++i)
        pixels[i] = i == 0 ? 0xFF00FF00u : 0xFFFF0000u;
    empty->unlock();
    drawTexture(empty, 4, 2);
    EXPECT_TRUE(pixelIs(0, 1, Rgba{ 0, 255, 0, 255 })) << "the write";
    EXPECT_TRUE(pixelIs(3, 0, Rgba{ 255, 0, 0, 255 }));
    EXPECT_TRUE(logger->at(ELL_ERROR).empty());

    video::ITexture* drawn = solidTexture("solid", video::SColor(255, 1, 2, 3));
    ASSERT_NE(drawn, nullptr);
    // This texture came from an image, so its pixels are not known on this side and GL cannot give
    // them back. The lock returns null and logs one error, where the log was empty before.
    EXPECT_EQ(drawn->lock(false), nullptr);
    EXPECT_EQ(logger->at(ELL_ERROR).size(), 1u) << "the refusal is logged";
}

TEST_F(GLTexture, OnlyWritableLocksUploadAgain)
{
    video::ITexture* texture = solidTexture("solid", video::SColor(255, 1, 2, 3));
    ASSERT_NE(texture, nullptr);
    // Creating the texture may upload as well, so counting starts after it.
    GlCallCounter::reset();
    texture->lock(true);
    texture->unlock();
    // A read-only lock must not send pixels back; the writable one that follows costs exactly one
    // upload, made by the time unlock returns.
    EXPECT_EQ(GlCallCounter::count("glTexSubImage2D"), 0u);
    u32* pixels = static_cast<u32*>(texture->lock(false));
    pixels[0] = 0xFF00FF00u;
    texture->unlock();
    EXPECT_EQ(GlCallCounter::count("glTexSubImage2D"), 1u);
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(2, 2));
}
