/*
 * Shows the game's portrait colour texture in a window through a second GL context. The game
 * context from m_window renders into the texture that attachColourStorage hangs on its
 * framebuffer; present switches to the sharing context, draws the texture turned, swaps and
 * switches back. Outside create and present the game context is meant to be current. windowToView
 * makes the same turn for points, so its cases and the texture corners in present must change
 * together.
 */
#include "platform/window/SdlWindowLayer.h"

#include "glesext/GlCheck.h"
#include "platform/log/Log.h"
#include "platform/window/GlExtensions.h"

#include <SDL.h>

namespace platform {

SdlWindowLayer::~SdlWindowLayer()
{
    // Deleting a texture needs a current context that knows it.
    if (m_window.makeCurrent())
        releaseColourStorage();
    if (m_presentContext)
        SDL_GL_DeleteContext(m_presentContext);
    // Done here and not left to the member's own destructor, which runs only after SDL_Quit and
    // then finds nothing left to destroy.
    m_window.destroy();
    // Also closes the D-Bus connection SDL keeps for the desktop session.
    SDL_Quit();
}

bool SdlWindowLayer::create(const char* title, int width, int height)
{
    m_width = width;
    m_height = height;
    // The sides are swapped: a 320 x 480 drawable opens a 480 x 320 window.
    if (!m_window.create(title, height, width) || !GlExtensions::get().hasFramebufferObject())
        return false;
    // Sharing is with the context current now, the game's, which m_window.create left so. The
    // attribute is reset so that later contexts do not share by accident.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    m_presentContext = SDL_GL_CreateContext(m_window.window());
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!m_presentContext) {
        Log::write(LogLevel::Error, "SDL: presentation context creation failed: %s", SDL_GetError());
        return false;
    }
    // The presentation context only ever draws one textured quad.
    GL_CHECK(glViewport(0, 0, height, width));
    // SDL makes a new context current, so this state goes to the presentation context and need not
    // be set again for each frame.
    GL_CHECK(glEnable(GL_TEXTURE_2D));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    GL_CHECK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
    GL_CHECK(glColor4f(1.0f, 1.0f, 1.0f, 1.0f));
    return m_window.makeCurrent();
}

bool SdlWindowLayer::makeCurrent()
{
    return m_window.makeCurrent();
}

bool SdlWindowLayer::attachColourStorage(int& width, int& height)
{
    releaseColourStorage();
    GL_CHECK(glGenTextures(1, &m_colour));
    // The game's own texture binding is put back below, so its state is as it was.
    GLint previous = 0;
    GL_CHECK(glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_colour));
    // Only level 0 exists; the default filter, which wants mipmaps, would leave the texture
    // incomplete.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)));
    // Attaches to whichever framebuffer is bound, so the caller must bind its own first.
    GL_CHECK(GlExtensions::get().framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                                      m_colour, 0));
    width = m_width;
    height = m_height;
    return true;
}

void SdlWindowLayer::releaseColourStorage()
{
    if (m_colour)
        GL_CHECK(glDeleteTextures(1, &m_colour));
    m_colour = 0;
}

// Window (X, Y) shows the portrait point (w - Y, X), or (Y, h - X) turned
// right, or (X, Y) upright.
void SdlWindowLayer::windowToView(float wx, float wy, Presentation presentation, float& vx, float& vy) const
{
    // With a 320 x 480 view, window point (100, 50) becomes (270, 100) for LandscapeLeft, (50,
    // 380) for LandscapeRight and stays (100, 50) upright.
    switch (presentation) {
    case Presentation::LandscapeLeft:
        vx = static_cast<float>(m_width) - wy;
        vy = wx;
        break;
    case Presentation::LandscapeRight:
        vx = wy;
        vy = static_cast<float>(m_height) - wx;
        break;
    case Presentation::Portrait:
        vx = wx;
        vy = wy;
        break;
    }
}

void SdlWindowLayer::shape(Presentation presentation)
{
    const bool portrait = presentation == Presentation::Portrait;
    // Both landscapes have the same window size, so only a change to or from portrait resizes.
    // m_portrait starts false, matching the window create opens.
    if (portrait == m_portrait)
        return;
    m_portrait = portrait;
    const int w = portrait ? m_width : m_height, h = portrait ? m_height : m_width;
    SDL_SetWindowSize(m_window.window(), w, h);
    GL_CHECK(glViewport(0, 0, w, h));
}

void SdlWindowLayer::present(Presentation presentation)
{
    if (!m_presentContext || !m_colour)
        return;
    // Submits the game context's drawing before the other context samples the texture.
    GL_CHECK(glFlush());
    if (SDL_GL_MakeCurrent(m_window.window(), m_presentContext) != 0)
        return;
    shape(presentation);
    // Corners top-left, top-right, bottom-right, bottom-left of the window,
    // and the texture's corners they show, by presentation.
    static const GLfloat corners[] = { -1, 1, 1, 1, 1, -1, -1, -1 };
    // The presentation's value picks the row, so the rows must keep the enum's order. In the
    // first, the window's top-left shows texture corner (1, 1), the portrait's top right, just as
    // windowToView takes (0, 0) to (320, 0) for LandscapeLeft.
    static const GLfloat turned[][8] = { { 1, 1, 1, 0, 0, 0, 0, 1 },
                                         { 0, 0, 0, 1, 1, 1, 1, 0 },
                                         { 0, 1, 1, 1, 1, 0, 0, 0 } };
    // Bound anew each time, since attachColourStorage may have replaced the texture.
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_colour));
    GL_CHECK(glVertexPointer(2, GL_FLOAT, 0, corners));
    GL_CHECK(glTexCoordPointer(2, GL_FLOAT, 0, turned[static_cast<int>(presentation)]));
    GL_CHECK(glDrawArrays(GL_TRIANGLE_FAN, 0, 4));
    m_window.swap();
    // The game's next GL calls must reach its own context again.
    m_window.makeCurrent();
}

} // namespace platform
