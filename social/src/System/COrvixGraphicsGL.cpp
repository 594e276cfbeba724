/*
 * Draws the overlay's untextured shapes with fixed-point OpenGL ES 1 calls and brackets each 2D
 * pass. BeginDraw2D resets the depth and region count and pushes both matrices; EndDraw2D renders
 * the regions and pops them, so the two calls must be paired. Shapes are given in landscape
 * coordinates, which the modelview matrix turns onto the portrait framebuffer.
 */
#include "System/COrvixGraphicsGL.h"

#include "NEW_STYLE_Game/OVQView.h"
#include "System/COrvixGraphicsGLShared.h"

namespace orvix {

using namespace gl2d;

COrvixGraphicsGL::COrvixGraphicsGL()
{
    ResetRegions();
}

void COrvixGraphicsGL::SetClip(int x, int y, int w, int h)
{
    m_clip = { x, y, x + w, y + h };
}

void COrvixGraphicsGL::ResetClip()
{
    m_clip = { 0, 0, kScreenWidth, kScreenHeight };
}

GLfixed COrvixGraphicsGL::NextDepth()
{
    // While batching, each call gets its own depth, starting from 0, so the depth test can order
    // what is drawn. Otherwise the depth stays put and drawing order decides.
    const GLfixed depth = m_depth;
    if (m_bBatching)
        m_depth += kDepthStep;
    return depth;
}

void COrvixGraphicsGL::FillRect(int x, int y, int w, int h)
{
    // The near edge is cut first, because the far test uses the moved x: with a clip from 0 to 20,
    // x = -10 and w = 40 become 0 and 30, then w = 20. A rectangle wholly outside ends with no
    // positive size.
    if (x < m_clip.x1) {
        w -= m_clip.x1 - x;
        x = m_clip.x1;
    }
    if (x + w > m_clip.x2)
        w = m_clip.x2 - x;
    if (y < m_clip.y1) {
        h -= m_clip.y1 - y;
        y = m_clip.y1;
    }
    if (y + h > m_clip.y2)
        h = m_clip.y2 - y;
    if (w <= 0 || h <= 0)
        return;
    const GLfixed x1 = ToFixed(x), y1 = ToFixed(y), x2 = ToFixed(x + w), y2 = ToFixed(y + h);
    const GLfixed z = NextDepth();
    const GLfixed corners[12] = { x1, y1, z, x1, y2, z, x2, y2, z, x2, y1, z };
    DrawUntextured(GL_TRIANGLES, corners, 6, m_indices);
}

void COrvixGraphicsGL::DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2)
{
    // Half a unit in 16.16 fixed point, which moves each end to its pixel's centre: 3 becomes 3.5.
    const GLfixed half = 0x8000, z = NextDepth();
    const GLfixed ends[6] = { ToFixed(x1) + half, ToFixed(y1) + half, z, ToFixed(x2) + half, ToFixed(y2) + half, z };
    DrawUntextured(GL_LINES, ends, 2, nullptr);
}

void COrvixGraphicsGL::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    const GLfixed corners[9] = {
        ToFixed(x1), ToFixed(y1), 0, ToFixed(x2), ToFixed(y2), 0, ToFixed(x3), ToFixed(y3), 0
    };
    DrawUntextured(GL_TRIANGLES, corners, 3, nullptr);
}

// count vertices, or count indices when indices are given.
void COrvixGraphicsGL::DrawUntextured(GLenum mode, const GLfixed* vertices, int count, const GLushort* indices)
{
    GL_CHECK(glDisable(GL_TEXTURE_2D));
    GL_CHECK(glDisableClientState(GL_TEXTURE_COORD_ARRAY));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    // GL reads this client memory during the draw call, so the callers' local arrays live long
    // enough. No buffer may be bound to GL_ARRAY_BUFFER, or the pointer would count as an offset.
    GL_CHECK(glVertexPointer(3, GL_FIXED, 0, vertices));
    SetColor(m_color);
    if (indices)
        GL_CHECK(glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices));
    else
        GL_CHECK(glDrawArrays(mode, 0, count));
    SetWhite();
}

void COrvixGraphicsGL::BeginDraw2D(int width, int height)
{
    m_depth = 0;
    m_regionCount = 0;
    // Copied once here so that the depth test and NextDepth agree for the whole pass.
    m_bBatching = m_bBatch;
    if (m_bBatching)
        GL_CHECK(glEnable(GL_DEPTH_TEST));
    else
        GL_CHECK(glDisable(GL_DEPTH_TEST));
    GL_CHECK(glClear(GL_DEPTH_BUFFER_BIT));
    m_color = kWhite;
    GL_CHECK(glDisable(GL_CULL_FACE));
    GL_CHECK(glDisable(GL_ALPHA_TEST));
    GL_CHECK(glEnable(GL_TEXTURE_2D));
    GL_CHECK(glEnable(GL_BLEND));
    SetUpProjection(width, height);

    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glPushMatrix());
    SetWhite();
    GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    GL_CHECK(glLoadIdentity());
    // The landscape screen turned onto the portrait framebuffer.
    GL_CHECK(glTranslatef(float(width), 0, 0));
    // The rotation applies before the translation, so (x, y) lands on (width - y, x): with a width
    // of 320, (480, 320) goes to (0, 480).
    GL_CHECK(glRotatef(90, 0, 0, 1));
}

void COrvixGraphicsGL::SetUpProjection(int width, int height)
{
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glPushMatrix());
    GL_CHECK(glLoadIdentity());
    // Issued before glOrthof, so it turns the finished projection about the screen's centre.
    if (ovq_isLandscapeRight)
        GL_CHECK(glRotatef(180, 0, 0, 1));
    GL_CHECK(glViewport(0, 0, width, height));
    GL_CHECK(glOrthof(0, float(width), float(height), 0, -100, 100));
}

void COrvixGraphicsGL::EndDraw2D()
{
    // Must come before the pops, while the 2D matrices are still in force.
    RenderRegions();
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glPopMatrix());
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glPopMatrix());
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
}

} // namespace orvix
