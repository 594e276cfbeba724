// The overlay's display record and the GL state its renderer sets up.

#include "Gles/COrvixGlRenderer.h"
#include "System/COrvixDisplay.h"
#include "support/GlTestContext.h"

#include <GLES/gl.h>

namespace {

// The display record is checked as plain data, and the renderer through a GL context, by reading
// back the state it leaves. The renderer test first dirties the state, then makes the setup call
// and compares, so values left from before cannot pass for the renderer's work.
TEST(OverlayDisplayTest, OneLandscapeModeOf480By320)
{
    orvix::COrvixDisplay display;
    EXPECT_EQ(display.GetMode(), 1);
    EXPECT_TRUE(display.InitializeScreen());
    display.SetMode(0);
    EXPECT_EQ(display.GetMode(), 0);
    EXPECT_EQ(display.GetDisplayMode(), orvix::DISPLAY_LANDSCAPE);
    EXPECT_EQ(orvix::kScreenSize[orvix::DISPLAY_LANDSCAPE].width, 480);
    EXPECT_EQ(orvix::kScreenSize[orvix::DISPLAY_LANDSCAPE].height, 320);
}

class OverlayRendererTest : public testsupport::GlTestContext
{
};

GLint Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(OverlayRendererTest, InitPutsTheStateTheOverlayStartsFrom)
{
    // Everything the renderer sets, set otherwise first.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glShadeModel(GL_FLAT);
    glViewport(1, 2, 3, 4);
    glMatrixMode(GL_PROJECTION);
    // Leaves the projection matrix current and not identity, so both the matrix mode and the
    // matrix checked below must have been reset.
    glTranslatef(1, 2, 3);

    orvix::COrvixGlRenderer renderer;
    EXPECT_TRUE(renderer.InvertAspect(nullptr, nullptr));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(Integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport is upright, 320 by 480, although the display record's landscape size is 480 by
    // 320.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>({ 0, 0, 320, 480 }));
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Indices 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix, so this expects the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;

    // The two settings can also be turned off one by one after the setup.
    renderer.BackFaceCulling(false);
    renderer.PerspectiveCorrection(false);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_FASTEST);
}

} // namespace
