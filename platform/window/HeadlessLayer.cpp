/*
 * Gives the view a renderbuffer to draw into on an offscreen context. create() must succeed before
 * attachColourStorage(), which calls through the extension table that creating the context fills.
 */
#include "platform/window/HeadlessLayer.h"

#include "platform/window/GlExtensions.h"

namespace platform {

HeadlessLayer::~HeadlessLayer()
{
    // Deleting the renderbuffer needs its context current, and m_context is destroyed only after
    // this body.
    if (m_context.isValid() && m_context.makeCurrent())
        releaseColourStorage();
}

bool HeadlessLayer::create(int width, int height)
{
    m_width = width;
    m_height = height;
    // The context's own pbuffer is never drawn to: the view draws into its
    // framebuffer object.
    return m_context.create(1, 1) && GlExtensions::get().hasFramebufferObject();
}

bool HeadlessLayer::makeCurrent()
{
    return m_context.makeCurrent();
}

bool HeadlessLayer::attachColourStorage(int& width, int& height)
{
    const glesext::GlesExtensions& gl = GlExtensions::get();
    // Frees an earlier renderbuffer first, so attaching again does not leak it.
    releaseColourStorage();
    gl.genRenderbuffers(1, &m_colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER_OES, m_colour);
    gl.renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, m_width, m_height);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, m_colour);
    width = m_width;
    height = m_height;
    return true;
}

void HeadlessLayer::releaseColourStorage()
{
    if (m_colour)
        GlExtensions::get().deleteRenderbuffers(1, &m_colour);
    m_colour = 0;
}

void HeadlessLayer::present(Presentation)
{
    // There is no swap: the image stays in the renderbuffer.
    glFlush();
}

} // namespace platform
