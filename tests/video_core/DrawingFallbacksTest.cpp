// 2D clipping, orientation maths, composite shapes and texture editing.
#include "support/ImageTexture.h"
#include "support/RecordingLogger.h"
#include "support/RecordingVideoDriver.h"
#include "video/CImage.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;
using namespace engine::video;
using testsupport::RecordingVideoDriver;

// Runs the driver's own clipping, orientation, composite-shape and texture-editing code and
// compares the results with hand-worked numbers. Shapes are checked through the text lines
// RecordingVideoDriver keeps of the simpler draw calls, so records are cleared between shapes to
// keep their counts apart. Texture edits work in place on the image behind an ImageTexture, whose
// lock, unlock and mip counters show how the driver went about it. Refusals are read from a
// RecordingLogger whose error count grows through the test, so the order of the calls matters
// there.
TEST(DrawingFallbacks, ClipCutsRectangleCoordinatesAndCornerColours)
{
    core::rect<s32> dest(0, 0, 100, 100);
    core::rect<f32> uv(0, 0, 1, 1);
    const SColor white(255, 255, 255, 255);
    SColor colors[4] = { SColor(255, 0, 0, 0), white, white, white };
    // The clip takes 50 of 100 pixels off the left, so the left texture edge moves to 50 / 100 =
    // 0.5. The right side already ends inside the clip and keeps its values.
    ASSERT_TRUE(CNullDriver::clip(dest, uv, core::rect<s32>(50, 0, 200, 200), colors));
    EXPECT_EQ(core::rect<s32>(50, 0, 100, 100), dest);
    EXPECT_EQ(core::rect<f32>(0.5f, 0, 1, 1), uv);
    // The new left edge lies halfway between black and white: 127.5 cut down to 127. The other
    // three corners blend white with white, so they cannot change.
    EXPECT_EQ(SColor(255, 127, 127, 127), colors[0]);
    EXPECT_EQ(white, colors[1]);
    EXPECT_EQ(white, colors[2]);
    EXPECT_EQ(white, colors[3]);

    core::rect<s32> corner(0, 0, 10, 10);
    // Rectangles that merely touch still count as overlapping: the call succeeds and leaves an
    // empty rectangle at the shared corner. Passing no colours is allowed.
    EXPECT_TRUE(CNullDriver::clip(corner, uv, core::rect<s32>(10, 10, 20, 20), nullptr));
    EXPECT_EQ(core::rect<s32>(10, 10, 10, 10), corner);
    core::rect<s32> apart(0, 0, 10, 10);
    core::rect<f32> uvApart(0, 0, 1, 1);
    // One pixel further away there is no contact, and a refused clip must leave the destination as
    // it was.
    EXPECT_FALSE(CNullDriver::clip(apart, uvApart, core::rect<s32>(11, 0, 20, 20), nullptr));
    EXPECT_EQ(core::rect<s32>(0, 0, 10, 10), apart);

    // All four edges at once, texture coordinates following.
    core::rect<s32> big(-10, -10, 30, 30);
    core::rect<f32> uvBig(0, 0, 1, 1);
    // The rectangle is 40 wide and loses 10 on either side, so its texture range becomes 10 / 40 =
    // 0.25 to 30 / 40 = 0.75.
    ASSERT_TRUE(CNullDriver::clip(big, uvBig, core::rect<s32>(0, 0, 20, 20), nullptr));
    EXPECT_EQ(core::rect<s32>(0, 0, 20, 20), big);
    EXPECT_FLOAT_EQ(0.25f, uvBig.UpperLeftCorner.X);
    EXPECT_FLOAT_EQ(0.75f, uvBig.LowerRightCorner.Y);
}

TEST(DrawingFallbacks, OrientationMathsForAllFourOrientations)
{
    // A screen that is not square, so mixing up width and height gives wrong numbers in the turned
    // cases.
    RecordingVideoDriver driver(nullptr, core::dimension2d<s32>(320, 480));
    struct Case
    {
        E_ORTHO_ORIENTATION O;
        s32 X, Y;
    };
    // For the point (10, 20) on 320 x 480: 90 degrees gives (480 - 20, 10), 180 gives (320 - 10,
    // 480 - 20) and 270 gives (20, 320 - 10).
    const Case cases[] = { { EOO_0, 10, 20 }, { EOO_90, 460, 10 }, { EOO_180, 310, 460 }, { EOO_270, 20, 310 } };
    for (const Case& c : cases) {
        driver.setOrientation3D(c.O);
        s32 x = 10, y = 20;
        driver.Orientation3D_Internal2ScreenPos(x, y);
        EXPECT_EQ(c.X, x) << c.O;
        EXPECT_EQ(c.Y, y) << c.O;
        // Both conversions change x and y in place, so the way back starts from the result just
        // checked and must return to (10, 20).
        driver.Orientation3D_ScreenPos2Internal(x, y);
        EXPECT_EQ(10, x) << c.O;
        EXPECT_EQ(20, y) << c.O;
    }

    f32 base[16];
    // Sixteen different values, so that a swapped or negated element shows which one it came from.
    for (int i = 0; i < 16; ++i)
        base[i] = f32(i + 1);
    struct ViewCase
    {
        E_ORTHO_ORIENTATION O;
        f32 M0, M1, M4, M5, M12, M13;
    };
    // A quarter turn swaps the first two elements of a row and negates one: at 90 degrees (1, 2)
    // becomes (-2, 1), at 270 it becomes (2, -1). A half turn negates both. The same holds for the
    // rows starting at 4 and 12.
    const ViewCase views[] = { { EOO_0, 1, 2, 5, 6, 13, 14 },
                               { EOO_90, -2, 1, -6, 5, -14, 13 },
                               { EOO_180, -1, -2, -5, -6, -13, -14 },
                               { EOO_270, 2, -1, 6, -5, 14, -13 } };
    for (const ViewCase& v : views) {
        f32 m[16];
        // The transform overwrites its matrix, so each orientation starts from a fresh copy.
        std::memcpy(m, base, sizeof m);
        // The orientation comes from the argument here; the driver itself is still set to EOO_270
        // by the loop above.
        driver.Orientation3DViewTransform(m, v.O);
        EXPECT_EQ(v.M0, m[0]) << v.O;
        EXPECT_EQ(v.M1, m[1]) << v.O;
        EXPECT_EQ(v.M4, m[4]) << v.O;
        EXPECT_EQ(v.M5, m[5]) << v.O;
        EXPECT_EQ(v.M12, m[12]) << v.O;
        EXPECT_EQ(v.M13, m[13]) << v.O;
        // Elements outside the first two columns, such as 2 and 15, must come through unchanged.
        EXPECT_EQ(3.0f, m[2]) << v.O;
        EXPECT_EQ(16.0f, m[15]) << v.O;
    }

    for (E_ORTHO_ORIENTATION o : { EOO_0, EOO_90, EOO_180, EOO_270 }) {
        f32 m[16] = {};
        m[0] = 1.0f;
        m[5] = 1.5f;
        m[10] = 7.0f;
        driver.Orientation3DProjectionTransform(m, o);
        const bool quarter = o == EOO_90 || o == EOO_270;
        // Quarter turns scale both entries by 1.5, the 480 / 320 of this screen: 1.0 becomes 1.5
        // and 1.5 becomes 2.25. The tolerance allows for float rounding.
        EXPECT_NEAR(quarter ? 1.5f : 1.0f, m[0], 1e-5f) << o;
        EXPECT_NEAR(quarter ? 2.25f : 1.5f, m[5], 1e-5f) << o;
        EXPECT_EQ(7.0f, m[10]);
    }
}

TEST(DrawingFallbacks, CompositeShapesBreakIntoSimpleDraws)
{
    RecordingVideoDriver driver;
    driver.draw2DPolygon(core::position2d<s32>(50, 50), 10.0f, SColor(255, 255, 255, 255), 4);
    const std::vector<std::string> lines = driver.callsStartingWith("draw2DLine");
    ASSERT_EQ(4u, lines.size());
    // The square through (50, 60), (60, 50), (50, 40), (40, 50), each sine
    // and cosine truncated toward the centre.
    EXPECT_EQ("draw2DLine 59,50 50,60 ffffffff", lines[0]);
    // Lines run from the new corner back to the one before it, so this one ends where the first
    // began.
    EXPECT_EQ("draw2DLine 50,41 59,50 ffffffff", lines[1]);
    EXPECT_EQ("draw2DLine 41,50 50,41 ffffffff", lines[2]);
    // The closing line joins the last corner to the first, (50, 60).
    EXPECT_EQ("draw2DLine 41,50 50,60 ffffffff", lines[3]);
    driver.clearRecords();
    // A single corner has no edge to draw, so nothing at all may be recorded.
    driver.draw2DPolygon(core::position2d<s32>(0, 0), 5.0f, SColor(), 1);
    EXPECT_TRUE(driver.calls.empty());

    driver.draw3DBox(core::aabbox3df(0, 0, 0, 1, 2, 3), SColor());
    // A box has twelve edges; their order and end points are left open here.
    EXPECT_EQ(12u, driver.callsStartingWith("draw3DLine").size());
    driver.clearRecords();
    driver.draw3DTriangle(
        core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)), SColor());
    EXPECT_EQ(3u, driver.callsStartingWith("draw3DLine").size());

    driver.clearRecords();
    core::array<core::rect<s32>> sprites;
    sprites.push_back(core::rect<s32>(0, 0, 8, 8));
    sprites.push_back(core::rect<s32>(8, 0, 12, 8));
    core::array<s32> indices;
    indices.push_back(1);
    indices.push_back(7); // no such sprite: skipped
    indices.push_back(0);
    // The 2 is the gap between sprites. Sprite 1 is 4 wide, so the next one starts at 10 + 4 + 2 =
    // 16; the skipped index adds neither width nor gap.
    driver.draw2DImage(nullptr, core::position2d<s32>(10, 5), sprites, indices, 2, nullptr, SColor(), false);
    const std::vector<std::string> images = driver.callsStartingWith("draw2DImage");
    ASSERT_EQ(2u, images.size());
    EXPECT_EQ("draw2DImage null at 10,5 from 8,0-12,8 colour 0", images[0]);
    EXPECT_EQ("draw2DImage null at 16,5 from 0,0-8,8 colour 0", images[1]);

    driver.clearRecords();
    driver.draw2DRectangle(SColor(255, 1, 2, 3), core::rect<s32>(1, 2, 3, 4));
    // The comparison is by prefix, so the text needs to match just as far as the second colour.
    EXPECT_EQ(1u, driver.callsStartingWith("draw2DRectangle 1,2-3,4 ff010203 ff010203").size());
}

namespace {

testsupport::ImageTexture* textureOf(ECOLOR_FORMAT format, s32 width, s32 height)
{
    CImage image(format, core::dimension2d<s32>(width, height));
    // Cleared so that pixels a test does not set have a known value; the colour key test relies on
    // this for (1, 1).
    std::memset(image.lock(), 0, image.getImageDataSizeInBytes());
    // The local image dies on return, so the texture must hold pixels of its own. The caller owns
    // the new texture and drops it.
    return new testsupport::ImageTexture("t", &image);
}

} // namespace

TEST(DrawingFallbacks, ColourKeysClearMatchingPixelsAndCheckTheirInput)
{
    testsupport::RecordingLogger logger;
    RecordingVideoDriver driver;
    testsupport::ImageTexture* texture = textureOf(ECF_A8R8G8B8, 2, 2);
    IImage* image = texture->image();
    // Two pixels have the key's colour but alphas of 0 and 17, while the key has 255: matching has
    // to ignore alpha.
    image->setPixel(0, 0, SColor(0, 255, 0, 255));
    image->setPixel(1, 0, SColor(255, 1, 2, 3));
    image->setPixel(0, 1, SColor(17, 255, 0, 255));
    driver.makeColorKeyTexture(texture, SColor(255, 255, 0, 255));
    EXPECT_EQ(SColor(0, 0, 0, 0), image->getPixel(0, 0));
    EXPECT_EQ(SColor(255, 1, 2, 3), image->getPixel(1, 0));
    EXPECT_EQ(SColor(0, 0, 0, 0), image->getPixel(0, 1));
    // A pixel that does not match becomes opaque: this one was zero throughout and gains alpha
    // 255.
    EXPECT_EQ(SColor(255, 0, 0, 0), image->getPixel(1, 1));
    EXPECT_EQ(1, texture->unlocks);

    image->setPixel(1, 1, SColor(255, 1, 2, 3));
    // This overload takes the key from the pixel at the given position, here (1, 2, 3), which also
    // clears the equal pixel at (1, 0).
    driver.makeColorKeyTexture(texture, core::position2d<s32>(1, 1));
    EXPECT_EQ(SColor(0, 0, 0, 0), image->getPixel(1, 0));
    driver.makeColorKeyTexture(texture, core::position2d<s32>(2, 0)); // outside: refused
    EXPECT_EQ(1u, logger.at(ELL_ERROR).size());
    texture->drop();

    testsupport::ImageTexture* sixteen = textureOf(ECF_A1R5G5B5, 2, 1);
    // With one alpha bit per pixel the rule is the same: red matches and becomes zero, while green
    // gains the alpha bit it lacked.
    sixteen->image()->setPixel(0, 0, SColor(255, 255, 0, 0));
    sixteen->image()->setPixel(1, 0, SColor(0, 0, 255, 0));
    driver.makeColorKeyTexture(sixteen, SColor(255, 255, 0, 0));
    EXPECT_EQ(SColor(0, 0, 0, 0), sixteen->image()->getPixel(0, 0));
    EXPECT_EQ(SColor(255, 0, 255, 0), sixteen->image()->getPixel(1, 0));
    sixteen->drop();

    testsupport::ImageTexture* rgb = textureOf(ECF_R8G8B8, 1, 1);
    driver.makeColorKeyTexture(rgb, SColor());
    driver.makeNormalMapTexture(rgb, 1.0f);
    rgb->failLock = true;
    driver.makeColorKeyTexture(rgb, SColor());
    // The count runs on from the refused position above, hence the 1 taken off; the three calls on
    // the 24-bit texture add one error apiece.
    ASSERT_EQ(3u, logger.at(ELL_ERROR).size() - 1);
    // The format is rejected before the texture is locked.
    EXPECT_EQ(0, rgb->locks);
    rgb->drop();
    driver.makeColorKeyTexture(nullptr, SColor());

    testsupport::ImageTexture* locked = textureOf(ECF_A8R8G8B8, 1, 1);
    locked->failLock = true;
    driver.makeNormalMapTexture(locked, 1.0f);
    // The format is supported this time, so the lock is tried and its failure is what gets
    // reported.
    EXPECT_EQ("Could not lock texture for making normal map.", logger.at(ELL_ERROR).back());
    locked->drop();
}

TEST(DrawingFallbacks, NormalMapsPointUpOnFlatGroundAndTiltOnSlopes)
{
    RecordingVideoDriver driver;
    testsupport::ImageTexture* flat = textureOf(ECF_A8R8G8B8, 2, 2);
    flat->image()->fill(SColor(255, 100, 0, 0));
    // The height is read from red. In the result red holds x, green z and blue y.
    driver.makeNormalMapTexture(flat, 1.0f);
    // N = (0, -4, 0) normalised: x and z map to 127, y to 0; alpha keeps the height.
    EXPECT_EQ(SColor(100, 127, 127, 0), flat->image()->getPixel(0, 0));
    // The edit changes the base level, so the smaller levels have to be rebuilt, once per call.
    EXPECT_EQ(1, flat->mipRebuilds);
    flat->drop();

    testsupport::ImageTexture* ramp = textureOf(ECF_A8R8G8B8, 4, 1);
    // Heights of 0, 80, 160 and 240. Pixel 1 lies between 0 and 160, so the slope there is steady.
    for (s32 x = 0; x < 4; ++x)
        ramp->image()->setPixel(x, 0, SColor(255, u32(x * 80), 0, 0));
    driver.makeNormalMapTexture(ramp, 10.0f);
    const SColor tilted = ramp->image()->getPixel(1, 0);
    EXPECT_GT(tilted.getRed(), 127u) << "heights rising to the right tilt the normal along +x";
    // The pixel's own height, 1 * 80, is kept in alpha.
    EXPECT_EQ(80u, tilted.getAlpha());
    ramp->drop();
}
