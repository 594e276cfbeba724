/*
 * Sets up an OpenGL ES 1.x context that needs no window, in a fixed order: display, API, config,
 * context, pbuffer, make current, then loading the extension functions. An EGL step that fails
 * goes through fail(), which records the step's name, logs the error and undoes what was built so
 * far. destroy() holds the teardown: create() starts with it, fail() ends with it and the
 * destructor calls it.
 */
#include "platform/window/EglOffscreenContext.h"

#include "platform/log/Log.h"
#include "platform/window/DriverHeap.h"
#include "platform/window/GlExtensions.h"

#include <EGL/eglext.h>

namespace platform {

namespace {
EGLDisplay openSurfacelessDisplay()
{
    // The entry point belongs to an EGL extension, so it is looked up at run time and may be null.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY)
            return d;
    }
    // Falls back to the default platform (works under X, or with EGL_PLATFORM set).
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}
} // namespace

EglOffscreenContext::~EglOffscreenContext()
{
    destroy();
}

bool EglOffscreenContext::fail(const char* what)
{
    m_error = what;
    // eglGetError() reports on the thread's latest EGL call, so it must be read before destroy()
    // makes calls of its own.
    Log::write(LogLevel::Error, "EGL: %s failed (error 0x%04x)", what, eglGetError());
    destroy();
    return false;
}

bool EglOffscreenContext::create(int width, int height, int depthBits, int stencilBits)
{
    destroy();
    m_display = openSurfacelessDisplay();
    if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr))
        return fail("eglInitialize");
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("eglBindAPI");

    // The colour, depth and stencil sizes are minimums: asking for 16 depth bits may yield a
    // config with 24.
    const EGLint configAttributes[] = { EGL_SURFACE_TYPE,
                                        EGL_PBUFFER_BIT,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_ALPHA_SIZE,
                                        8,
                                        EGL_DEPTH_SIZE,
                                        depthBits,
                                        EGL_STENCIL_SIZE,
                                        stencilBits,
                                        EGL_NONE };
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds with a count of 0 when nothing matches, so the count is tested as
    // well.
    if (!eglChooseConfig(m_display, configAttributes, &config, 1, &count) || count < 1)
        return fail("eglChooseConfig");

    const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (m_context == EGL_NO_CONTEXT)
        return fail("eglCreateContext");

    const EGLint surfaceAttributes[] = { EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE };
    m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttributes);
    if (m_surface == EGL_NO_SURFACE)
        return fail("eglCreatePbufferSurface");

    m_width = width;
    m_height = height;
    if (!makeCurrent())
        return fail("eglMakeCurrent");
    // Comes after makeCurrent() since the functions are those of the current context. The result
    // is not passed on: create() succeeds even if an entry point is missing, and HeadlessLayer
    // checks for framebuffer objects itself.
    GlExtensions::load();
    DriverHeap::keep();
    return true;
}

bool EglOffscreenContext::makeCurrent()
{
    return m_display != EGL_NO_DISPLAY && eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

void EglOffscreenContext::destroy()
{
    if (m_display == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context or surface while it is current, so both are unbound first.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface != EGL_NO_SURFACE)
        eglDestroySurface(m_display, m_surface);
    if (m_context != EGL_NO_CONTEXT)
        eglDestroyContext(m_display, m_context);
    // The display is not terminated: it is one per process and shared by every
    // context on it, which terminating would invalidate, and Mesa unloads its
    // driver at termination, so the next context would load it again.
    m_display = EGL_NO_DISPLAY;
    m_context = EGL_NO_CONTEXT;
    m_surface = EGL_NO_SURFACE;
    m_width = m_height = 0;
}

} // namespace platform
