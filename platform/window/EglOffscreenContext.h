#pragma once
// A headless OpenGL ES 1.1 context on Mesa through EGL's surfaceless platform,
// with a pbuffer of the requested size as its default framebuffer. It stands
// in for the phone's EAGL context in tests and headless runs. Contexts share
// the process's one surfaceless display, which stays initialised until exit.

#include <EGL/egl.h>

namespace platform {

class EglOffscreenContext
{
public:
    EglOffscreenContext() = default;
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    // Creates the context and makes it current; the framebuffer-object entry
    // points are loaded too. On failure returns false and lastError() says why.
    bool create(int width, int height, int depthBits = 16, int stencilBits = 8);
    bool makeCurrent();
    void destroy();

    bool isValid() const { return m_context != EGL_NO_CONTEXT; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const char* lastError() const { return m_error; }

private:
    bool fail(const char* what);

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    int m_width = 0;
    int m_height = 0;
    const char* m_error = "";
};

} // namespace platform
