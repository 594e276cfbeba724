/*
 * Draws through the driver's 2D pass and reads pixels back to check placement, batching and draw
 * order. The tests open the pass with begin, queue rectangles, images or lines, and close it with
 * end before they look at the frame. Positions in the pass count from the top left of the turned
 * picture while GL counts rows from the bottom, and passPixelIs translates between the two. Solid
 * colours make it plain which draw produced a pixel.
 */
#include "support/GlCallCounter.h"
#include "support/GlDriverTestContext.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;
using testsupport::GlCallCounter;
using testsupport::Rgba;

struct Draw2D : testsupport::GlDriverTestContext
{
    // The GL pixel under a point of the 2D pass in an orientation.
    bool passPixelIs(int x, int y, video::E_ORTHO_ORIENTATION orientation, Rgba expected, int tolerance)
    {
        // fx and fy are the point in the unturned frame, still counted from the top; the return
        // line then flips the row for GL. At 90 degrees, point (12, 20) becomes column 20 and row
        // kHeight - 12 from the top, which is GL row 11. Points must stay off the edges of a
        // turned pass, as a coordinate of 0 can map to one past the frame.
        int fx = x, fy = y;
        switch (orientation) {
        case video::EOO_90:
            fx = y, fy = kHeight - x;
            break;
        case video::EOO_180:
            fx = kWidth - x, fy = kHeight - y;
            break;
        case video::EOO_270:
            fx = kWidth - y, fy = x;
            break;
        default:
            break;
        }
        return pixelIs(fx, kHeight - 1 - fy, expected, tolerance);
    }
    // Clears the frame to black before the 2D pass opens, so a pixel that no draw touched reads as
    // black.
    void begin()
    {
        driver->beginScene();
        driver->setClearColor(video::SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECB_COLOR);
        driver->beginScene2D();
    }
    void end()
    {
        driver->endScene2D();
        driver->endScene();
    }
};

// SColor takes alpha first, so these are four opaque colours.
const video::SColor Red(255, 255, 0, 0), Green(255, 0, 255, 0), Blue(255, 0, 0, 255), White(255, 255, 255, 255);

} // namespace

// The four colours go to the top left, bottom left, top right and bottom right corners, in that
// order. Samples lie two pixels inside the rectangle, where blending has already shifted the
// colour a little, hence the tolerance of 12.
TEST_F(Draw2D, CornerColoursLandInEveryOrientation)
{
    for (int o = 0; o < 4; ++o) {
        const auto orientation = video::E_ORTHO_ORIENTATION(o);
        // A quarter turn swaps the sides: the pass is then kHeight wide and kWidth high.
        const bool turned = o == 1 || o == 3;
        const int w = turned ? kHeight : kWidth, h = turned ? kWidth : kHeight;
        driver->setOrthoOrientation(orientation);
        begin();
        driver->draw2DRectangle(core::rect<s32>(10, 10, w - 10, h - 10), Red, Green, Blue, White);
        end();
        EXPECT_TRUE(passPixelIs(12, 12, orientation, Rgba{ 255, 0, 0, 255 }, 12)) << "top-left, orientation " << o;
        EXPECT_TRUE(passPixelIs(12, h - 13, orientation, Rgba{ 0, 255, 0, 255 }, 12))
            << "bottom-left, orientation " << o;
        EXPECT_TRUE(passPixelIs(w - 13, 12, orientation, Rgba{ 0, 0, 255, 255 }, 12)) << "top-right, orientation " << o;
        EXPECT_TRUE(passPixelIs(w - 13, h - 13, orientation, Rgba{ 255, 255, 255, 255 }, 12))
            << "bottom-right, orientation " << o;
        EXPECT_TRUE(passPixelIs(5, 5, orientation, Rgba{ 0, 0, 0, 255 }, 0)) << "outside, orientation " << o;
    }
}

TEST_F(Draw2D, ImagesOfOneTextureShareADrawAndSpriteRunsStopAtAnInvertedRectangle)
{
    video::ITexture* a = solidTexture("a", Red, 8);
    video::ITexture* b = solidTexture("b", Blue, 8);
    begin();
    GlCallCounter::reset();
    driver->draw2DImage(a, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 8, 8), nullptr, White, false);
    driver->draw2DImage(a, core::position2d<s32>(20, 0), core::rect<s32>(0, 0, 8, 8), nullptr, White, false);
    driver->flush();
    // Two images of one texture, queued back to back, leave in a single draw call.
    EXPECT_EQ(GlCallCounter::count("glDrawElements"), 1u);
    driver->draw2DImage(a, core::position2d<s32>(40, 0), core::rect<s32>(0, 0, 8, 8), nullptr, White, false);
    driver->draw2DImage(b, core::position2d<s32>(60, 0), core::rect<s32>(0, 0, 8, 8), nullptr, White, false);
    driver->draw2DImage(a, core::position2d<s32>(80, 0), core::rect<s32>(0, 0, 8, 8), nullptr, White, false);
    driver->flush();
    // The counter still holds the 1 from before. The run a, b, a adds 3, because the last image
    // may not join the first across b without changing the draw order.
    EXPECT_EQ(GlCallCounter::count("glDrawElements"), 4u);

    core::array<core::rect<s32>> rects;
    rects.push_back(core::rect<s32>(0, 0, 8, 8));
    rects.push_back(core::rect<s32>(0, 0, 4, 8));
    rects.push_back(core::rect<s32>(8, 0, 0, 8)); // inverted
    core::array<s32> indices;
    // The run starts at x = 100: index 0 covers 100 to 107 and index 1 covers 108 to 111. Index 2
    // is inverted and ends the run; had it merely been skipped, the last sprite would cover 112 to
    // 119 and colour the sample at 114.
    for (s32 i : { 0, 1, 2, 0 })
        indices.push_back(i);
    driver->draw2DImage(b, core::position2d<s32>(100, 100), rects, indices, 0, nullptr, White, false);
    end();
    EXPECT_TRUE(passPixelIs(104, 104, video::EOO_0, Rgba{ 0, 0, 255, 255 }, 0));
    EXPECT_TRUE(passPixelIs(110, 104, video::EOO_0, Rgba{ 0, 0, 255, 255 }, 0));
    EXPECT_TRUE(passPixelIs(114, 104, video::EOO_0, Rgba{ 0, 0, 0, 255 }, 0)) << "drawn after the inverted rectangle";
}

// The line crosses the rectangle at y = 50. If it were sent ahead of the queued quad, red would
// cover it.
TEST_F(Draw2D, ALineDrawsAfterTheQuadsQueuedBeforeIt)
{
    begin();
    driver->draw2DRectangle(Red, core::rect<s32>(0, 0, 100, 100));
    driver->draw2DLine(core::position2d<s32>(0, 50), core::position2d<s32>(100, 50), Green);
    end();
    EXPECT_TRUE(passPixelIs(50, 50, video::EOO_0, Rgba{ 0, 255, 0, 255 }, 0));
    EXPECT_TRUE(passPixelIs(50, 20, video::EOO_0, Rgba{ 255, 0, 0, 255 }, 0));
}

TEST_F(Draw2D, ThePassPutsThe3DMatricesBack)
{
    core::matrix4 projection, view, world;
    projection.buildProjectionMatrixPerspectiveFovLH(1.0f, 1.5f, 1.0f, 100.0f);
    view.setTranslation(core::vector3df(1, 2, 3));
    world.setRotationDegrees(core::vector3df(0, 45, 0));
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setTransform(video::ETS_VIEW, view);
    driver->setTransform(video::ETS_WORLD, world);
    begin();
    // The pixel projection: pixel (0, 0) maps to -1 + 0.75 / W and 1 - 0.75 / H.
    const core::matrix4& pixels = driver->getTransform(video::ETS_PROJECTION);
    // A pixel is 2 / W wide in clip space, so 0.75 / W puts coordinate 0 at 0.375 of a pixel
    // inside the left edge. The y value does the same from the top.
    EXPECT_FLOAT_EQ(pixels[12], -1.0f + 0.75f / kWidth);
    EXPECT_FLOAT_EQ(pixels[13], 1.0f - 0.75f / kHeight);
    driver->draw2DRectangle(Red, core::rect<s32>(0, 0, 10, 10));
    end();
    // The pass replaced the projection for its own draws, so all three matrices are compared with
    // what was set before it.
    EXPECT_EQ(driver->getTransform(video::ETS_PROJECTION), projection);
    EXPECT_EQ(driver->getTransform(video::ETS_VIEW), view);
    EXPECT_EQ(driver->getTransform(video::ETS_WORLD), world);
}

TEST_F(Draw2D, RenderTargetImagesStandTheRightWayUp)
{
    video::ITexture* target = driver->addRenderTargetTexture(core::dimension2d<s32>(32, 32), "rt");
    ASSERT_NE(target, nullptr);
    // The target starts out in this blue, and the red rectangle then covers rows 0 to 15. A
    // flipped image would swap the two colours in the samples at rows 4 and 28.
    driver->setClearColor(video::SColor(255, 0, 0, 255));
    driver->setRenderTarget(target, video::ECB_COLOR);
    driver->beginScene2D();
    driver->draw2DRectangle(Red, core::rect<s32>(0, 0, 32, 16)); // the top half
    driver->endScene2D();
    driver->setRenderTarget(nullptr, 0);

    begin();
    driver->draw2DImage(target, core::position2d<s32>(0, 0));
    end();
    EXPECT_TRUE(passPixelIs(16, 4, video::EOO_0, Rgba{ 255, 0, 0, 255 }, 0));
    EXPECT_TRUE(passPixelIs(16, 28, video::EOO_0, Rgba{ 0, 0, 255, 255 }, 0));
}
