/*
 * Keeps the latest movie frame in one power-of-two texture and draws it as a single textured strip
 * that covers the framebuffer. show() fixes the frame and texture sizes on the first frame, and
 * draw() derives its crop and texture coordinates from those, so it draws nothing before show()
 * has run. Both change GL state under a GlStateGuard local to the call.
 */
#include "platform/movie/MovieScreen.h"

#include "platform/graphics/GlStateGuard.h"
#include "platform/graphics/GlTextures.h"

#include <algorithm>

namespace platform {

namespace {

// One interleaved vertex: draw() hands GL the addresses of x and u with sizeof(Corner) as the
// stride, so each pair must stay two adjacent floats.
struct Corner
{
    float x, y; // framebuffer pixels, from the bottom left
    float u, v;
};

// A point of the presented screen (pixels from its top left) in the
// portrait framebuffer, as FrameCapture turns it back.
void ToFramebuffer(Presentation presentation, float X, float Y, int width, int height, Corner& corner)
{
    if (presentation == Presentation::LandscapeLeft) {
        // On a 320x480 framebuffer the screen is 480x320: its top left (0, 0) lands at (320, 480)
        // and its top right (480, 0) at (320, 0).
        corner.x = width - Y;
        corner.y = height - X;
    } else if (presentation == Presentation::LandscapeRight) {
        corner.x = Y;
        corner.y = X;
    } else {
        corner.x = X;
        corner.y = height - Y;
    }
}

} // namespace

MovieScreen::~MovieScreen()
{
    if (m_texture)
        glDeleteTextures(1, &m_texture);
}

void MovieScreen::show(const uint8_t* rgba, int width, int height)
{
    const GlStateGuard kept;
    if (!m_texture) {
        m_width = width;
        m_height = height;
        m_textureWidth = PowerOfTwo(width);
        m_textureHeight = PowerOfTwo(height);
        m_texture = NewClampedTexture();
        // A null pointer allocates the storage without filling it, so texels beyond the frame are
        // undefined and draw() keeps its coordinates within the frame.
        GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_textureWidth, m_textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                              nullptr));
    }
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_texture));
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, std::min(width, m_width), std::min(height, m_height), GL_RGBA,
                             GL_UNSIGNED_BYTE, rgba));
}

void MovieScreen::draw(Presentation presentation, int framebufferWidth, int framebufferHeight) const
{
    if (!m_texture)
        return;
    const bool portrait = presentation == Presentation::Portrait;
    const float screenWidth = static_cast<float>(portrait ? framebufferWidth : framebufferHeight);
    const float screenHeight = static_cast<float>(portrait ? framebufferHeight : framebufferWidth);
    // The part of the frame that fills the screen at the larger scale.
    const float scale = std::max(screenWidth / m_width, screenHeight / m_height);
    const float shownWidth = screenWidth / scale, shownHeight = screenHeight / scale;
    // A 480x272 movie on a 480x320 screen gets the scale 320/272, so 408 of its 480 columns show:
    // u runs from 36/512 to 444/512 and v from 0 to 272/512.
    const float u0 = (m_width - shownWidth) / 2 / m_textureWidth, u1 = (m_width + shownWidth) / 2 / m_textureWidth;
    const float v0 = (m_height - shownHeight) / 2 / m_textureHeight;
    const float v1 = (m_height + shownHeight) / 2 / m_textureHeight;
    Corner corners[4] = { { 0, 0, u0, v0 }, { 0, 0, u1, v0 }, { 0, 0, u0, v1 }, { 0, 0, u1, v1 } };
    const float points[4][2] = { { 0, 0 }, { screenWidth, 0 }, { 0, screenHeight }, { screenWidth, screenHeight } };
    for (int i = 0; i < 4; ++i)
        ToFramebuffer(presentation, points[i][0], points[i][1], framebufferWidth, framebufferHeight, corners[i]);

    const GlStateGuard kept;
    kept.disableAll();
    GL_CHECK(glViewport(0, 0, framebufferWidth, framebufferHeight));
    GL_CHECK(glMatrixMode(GL_TEXTURE));
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glLoadIdentity());
    // One unit is one framebuffer pixel with y upwards, which is the space ToFramebuffer() fills
    // in.
    GL_CHECK(glOrthof(0.0f, float(framebufferWidth), 0.0f, float(framebufferHeight), -1.0f, 1.0f));
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glEnable(GL_TEXTURE_2D));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_texture));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE));
    GL_CHECK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    // With a buffer bound, the pointers below would be read as offsets into it instead of
    // addresses of the local array.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glDisableClientState(GL_COLOR_ARRAY));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    GL_CHECK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
    GL_CHECK(glVertexPointer(2, GL_FLOAT, sizeof(Corner), &corners[0].x));
    GL_CHECK(glTexCoordPointer(2, GL_FLOAT, sizeof(Corner), &corners[0].u));
    GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
}

} // namespace platform
