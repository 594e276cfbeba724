/*
 * Checks that an offscreen context really renders: its version and framebuffer extension, a
 * triangle drawn through the fixed pipeline, and a clear into a renderbuffer. The fixture supplies
 * the current context, and pixelIs reads back what each test drew.
 */
#include "platform/window/GlExtensions.h"
#include "support/GlTestContext.h"

#include <GLES/gl.h>

#include <cstring>

using testsupport::GlTestContext;
using testsupport::Rgba;

class EglOffscreenContextTest : public GlTestContext
{
};

TEST_F(EglOffscreenContextTest, IsOpenGlEs11WithFramebufferObjects)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::strstr(version, "OpenGL ES-CM 1.1"), nullptr) << version;
    EXPECT_TRUE(platform::GlExtensions::get().hasFramebufferObject());
}

TEST_F(EglOffscreenContextTest, DrawsATriangleAndReadsBackExactPixels)
{
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With the viewport the same size, one unit is one pixel, so the coordinates below can be
    // checked by pixel.
    glOrthof(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const GLfloat vertices[] = { 0, 0, 200, 0, 0, 200 };
    // One colour at all three corners leaves nothing to interpolate, so an inside pixel is exactly
    // red. (10, 10) lies inside as 10 + 10 < 200; (300, 300) keeps the blue clear.
    const GLubyte colours[] = { 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255 };
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();

    EXPECT_TRUE(pixelIs(10, 10, Rgba{ 255, 0, 0, 255 }));
    EXPECT_TRUE(pixelIs(300, 300, Rgba{ 0, 0, 255, 255 }));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(EglOffscreenContextTest, RendersIntoAFramebufferObject)
{
    const auto& gl = platform::GlExtensions::get();
    ASSERT_TRUE(gl.hasFramebufferObject());
    GLuint fbo = 0, colour = 0;
    gl.genFramebuffers(1, &fbo);
    gl.bindFramebuffer(GL_FRAMEBUFFER_OES, fbo);
    gl.genRenderbuffers(1, &colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER_OES, colour);
    gl.renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, 320, 480);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, colour);
    ASSERT_EQ(gl.checkFramebufferStatus(GL_FRAMEBUFFER_OES), GLenum(GL_FRAMEBUFFER_COMPLETE_OES));

    glViewport(0, 0, 320, 480);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The far corner of the 320 by 480 storage: the clear must reach its last column and row.
    EXPECT_TRUE(pixelIs(319, 479, Rgba{ 0, 255, 0, 255 }));

    gl.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    gl.deleteRenderbuffers(1, &colour);
    gl.deleteFramebuffers(1, &fbo);
}
