// COrvixGraphicsGL: scaling, rotation and the 3D projection.
#include "System/COrvixGraphicsGL.h"

#include "NEW_STYLE_Game/OVQView.h"
#include "System/COrvixGraphicsGLShared.h"

#include <cassert>
#include <cmath>

namespace orvix {

namespace {

// The overlay's only frame size: the portrait framebuffer.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 480;

} // namespace

void COrvixGraphicsGL::EnableBatch(bool enable)
{
    m_bBatch = enable;
}

void COrvixGraphicsGL::BeginScale(float sx, float sy, int cx, int cy)
{
    assert(sx != 0 && sy != 0);
    // Batched vertices are stored unscaled and meet the matrix only when drawn, so earlier quads
    // have to go out before the scale is set.
    EndDraw2D();
    BeginDraw2D(kFrameWidth, kFrameHeight);
    // The offset keeps (cx, cy) in place: cx = 240 at sx = 2 gives tx = -240, and 240 x 2 - 240 =
    // 240. A clip edge at 100 becomes (100 + 240) / 2 = 170.
    const int tx = static_cast<int>(cx * (1 - sx)), ty = static_cast<int>(cy * (1 - sy));
    GL_CHECK(glTranslatef(float(tx), float(ty), 0));
    GL_CHECK(glScalef(sx, sy, 1));
    SaveClip();
    // The same screen area in the scaled space.
    SetClip(static_cast<int>((m_clip.x1 - tx) / sx), static_cast<int>((m_clip.y1 - ty) / sy),
            static_cast<int>((m_clip.x2 - m_clip.x1) / sx), static_cast<int>((m_clip.y2 - m_clip.y1) / sy));
}

void COrvixGraphicsGL::EndScale()
{
    EndDraw2D();
    BeginDraw2D(kFrameWidth, kFrameHeight);
    LoadClip();
}

void COrvixGraphicsGL::BeginScaleIn3D(float sx, float sy, int cx, int cy)
{
    assert(sx != 0 && sy != 0);
    // Kept for EndScaleIn3D; there is only one set, so these scales do not nest.
    m_scaleX = sx;
    m_scaleY = sy;
    m_scaleOffsetX = cx * (1 - sx);
    m_scaleOffsetY = cy * (1 - sy);
    GL_CHECK(glTranslatef(m_scaleOffsetX, m_scaleOffsetY, 0));
    GL_CHECK(glScalef(sx, sy, 1));
}

void COrvixGraphicsGL::EndScaleIn3D()
{
    // The inverses in reverse order, since BeginScaleIn3D pushed no matrix.
    GL_CHECK(glScalef(1 / m_scaleX, 1 / m_scaleY, 1));
    GL_CHECK(glTranslatef(-m_scaleOffsetX, -m_scaleOffsetY, 0));
}

void COrvixGraphicsGL::BeginRotate(float degrees, int cx, int cy)
{
    // GL applies the last call to the vertices first: the centre moves to the origin, the turn
    // happens, the centre moves back.
    GL_CHECK(glPushMatrix());
    GL_CHECK(glTranslatef(float(cx), float(cy), 0));
    GL_CHECK(glRotatef(degrees, 0, 0, 1));
    GL_CHECK(glTranslatef(float(-cx), float(-cy), 0));
}

void COrvixGraphicsGL::EndRotate()
{
    GL_CHECK(glPopMatrix());
}

void COrvixGraphicsGL::BeginDraw3D()
{
    EndDraw2D();
    EnableBatch(false);
    // EnableBatch changes only the setting for the next frame; this stops batching at once.
    m_bBatching = false;
    GL_CHECK(glDisable(GL_DEPTH_TEST));

    // A vertical field of view of 60 degrees at the framebuffer's 2:3.
    const float f = 1 / std::tan(30 * float(M_PI) / 180);
    GLfloat perspective[16] = {};
    perspective[0] = f / 0.6666667f;
    perspective[5] = f;
    // With w = -z, a visible point gets depth -z / -z = 1 whatever its distance, so this
    // projection gives no depth order.
    perspective[10] = -1;
    perspective[11] = -1;
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glPushMatrix());
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glMultMatrixf(perspective));

    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glPushMatrix());
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glRotatef(ovq_isLandscapeRight ? 90.0f : -90.0f, 0, 0, 1));
    GL_CHECK(glRotatef(180, 1, 0, 0));
}

void COrvixGraphicsGL::Translate3D(float x, float y, float z)
{
    GL_CHECK(glTranslatef(x, y, z));
}

// EndDraw2D pops the two matrices pushed by BeginDraw3D. Batching stays off unless EnableBatch was
// called again in between.
void COrvixGraphicsGL::EndDraw3D()
{
    EndDraw2D();
    BeginDraw2D(kFrameWidth, kFrameHeight);
}

} // namespace orvix
