/*
 * Draws a white floor, marks the stencil with a shadow volume and darkens the marked pixels with a
 * translucent overlay, then reads single pixels back. The order matters: the floor's depth must be
 * in place before the volume is tested against it, and the volume must be drawn before the overlay
 * that uses its marks. The stencil outlives a frame unless something clears it, and both tests
 * build on that.
 */
#include "support/GlDriverTestContext.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using testsupport::Rgba;

struct StencilShadow : testsupport::GlDriverTestContext
{
    // Pixels with y up and depth in [-1, 1] as given.
    void setDepthPixelProjection()
    {
        // Maps x from 0..kWidth to -1..1 and y likewise, and leaves z alone. With view and world
        // set to identity, vertices can be given directly in pixels.
        core::matrix4 projection;
        projection[0] = 2.0f / kWidth;
        projection[5] = 2.0f / kHeight;
        projection[12] = -1.0f;
        projection[13] = -1.0f;
        driver->setTransform(video::ETS_PROJECTION, projection);
        driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
        driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    }
    // A white floor at depth 0 over the whole screen.
    void drawFloor()
    {
        video::SMaterial material = flatMaterial();
        material.setFlag(video::EMF_ZBUFFER, true);
        driver->setMaterial(material);
        drawRectangle(0, 0, kWidth, kHeight, video::SColor(255, 255, 255, 255));
        // Flushed so that the floor is drawn before the volume that follows.
        driver->flush();
    }
    // The silhouette (100, 100)-(200, 150) unless given: a near face in
    // front of the floor facing the viewer, a far face behind it facing away.
    static std::vector<core::vector3df> volume(f32 x0 = 100, f32 y0 = 100, f32 x1 = 200, f32 y1 = 150)
    {
        const f32 zNear = -0.5f, zFar = 0.5f;
        return { { x0, y0, zNear }, { x1, y0, zNear }, { x1, y1, zNear }, { x0, y0, zNear },
                 { x1, y1, zNear }, { x0, y1, zNear }, { x0, y0, zFar },  { x1, y1, zFar },
                 { x1, y0, zFar },  { x0, y0, zFar },  { x0, y1, zFar },  { x1, y1, zFar } };
    }
};

} // namespace

TEST_F(StencilShadow, BothMethodsDarkenExactlyTheSilhouette)
{
    // A volume over the whole screen left in the stencil: only the clear of
    // each frame below removes it.
    driver->beginScene();
    driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
    setDepthPixelProjection();
    drawFloor();
    const std::vector<core::vector3df> everything = volume(0, 0, kWidth, kHeight);
    driver->drawStencilShadowVolume(everything.data(), s32(everything.size()), false);
    const video::SColor shade(128, 0, 0, 0);
    driver->drawStencilShadow(false, shade, shade, shade, shade);
    driver->endScene();
    // Black with alpha 128 over white leaves 255 * 127 / 255 = 127. Alpha is blended the same way:
    // 128 * 128 / 255 + 127 is about 191. The tolerance of 1 covers rounding.
    ASSERT_TRUE(pixelIs(98, 125, Rgba{ 127, 127, 127, 191 }, 1)) << "marked everywhere";

    for (bool zfail : { false, true }) {
        driver->beginScene();
        driver->setClearColor(video::SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH | video::ECB_STENCIL);
        setDepthPixelProjection();
        drawFloor();
        const std::vector<core::vector3df> triangles = volume();
        driver->drawStencilShadowVolume(triangles.data(), s32(triangles.size()), zfail);
        driver->drawStencilShadow(false, shade, shade, shade, shade);
        driver->endScene();

        EXPECT_TRUE(pixelIs(150, 125, Rgba{ 127, 127, 127, 191 }, 1)) << (zfail ? "depth fail" : "depth pass");
        EXPECT_TRUE(pixelIs(102, 102, Rgba{ 127, 127, 127, 191 }, 1)) << (zfail ? "depth fail" : "depth pass");
        // This point and the next lie 2 pixels outside the silhouette. Marks left over from the
        // first frame would darken them.
        EXPECT_TRUE(pixelIs(98, 125, Rgba{ 255, 255, 255, 255 })) << (zfail ? "depth fail" : "depth pass");
        EXPECT_TRUE(pixelIs(150, 152, Rgba{ 255, 255, 255, 255 })) << (zfail ? "depth fail" : "depth pass");
    }
}

TEST_F(StencilShadow, TheOverlayClearsTheStencilAndPutsStatesBack)
{
    driver->beginScene();
    driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH | video::ECB_STENCIL);
    setDepthPixelProjection();
    drawFloor();
    const std::vector<core::vector3df> triangles = volume();
    driver->drawStencilShadowVolume(triangles.data(), s32(triangles.size()), false);

    const video::SColor shade(128, 0, 0, 0);
    // The third entry is a placeholder that glGetBooleanv fills in, as the depth write mask is not
    // a glIsEnabled capability.
    GLboolean before[3] = { glIsEnabled(GL_BLEND), glIsEnabled(GL_STENCIL_TEST), GL_FALSE };
    glGetBooleanv(GL_DEPTH_WRITEMASK, &before[2]);
    driver->drawStencilShadow(true, shade, shade, shade, shade);
    GLboolean after[3] = { glIsEnabled(GL_BLEND), glIsEnabled(GL_STENCIL_TEST), GL_FALSE };
    glGetBooleanv(GL_DEPTH_WRITEMASK, &after[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[i], before[i]) << "state " << i;
    EXPECT_TRUE(pixelIs(150, 125, Rgba{ 127, 127, 127, 191 }, 1));

    // The stencil was cleared: a second overlay darkens nothing, and a
    // volume of no triangles marks nothing.
    drawFloor();
    // The floor was just redrawn at the same depth to cover the shade with white. A count of 0
    // adds no marks, so any darkening now would come from marks the first overlay left behind.
    driver->drawStencilShadowVolume(triangles.data(), 0, false);
    driver->drawStencilShadow(false, shade, shade, shade, shade);
    driver->endScene();
    EXPECT_TRUE(pixelIs(150, 125, Rgba{ 255, 255, 255, 255 }));
}
