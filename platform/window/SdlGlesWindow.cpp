/*
 * Opens an SDL window with its context and takes both down again. The attributes are requested
 * first, then window and context are made, and the extension entry points are loaded last, while
 * the new context is current. The handles and m_videoStarted record how far create got, so destroy
 * can undo a half-finished start as well as a full one.
 */
#include "platform/window/SdlGlesWindow.h"

#include "platform/log/Log.h"
#include "platform/window/DriverHeap.h"
#include "platform/window/GlExtensions.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {
void* sdlLoader(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}
} // namespace

SdlGlesWindow::~SdlGlesWindow()
{
    destroy();
}

bool SdlGlesWindow::create(const char* title, int width, int height)
{
    // A repeated create starts from nothing, so the earlier window and context are not leaked.
    destroy();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::write(LogLevel::Error, "SDL: video start-up failed: %s", SDL_GetError());
        return false;
    }
    // SDL counts subsystem starts; the flag makes destroy give back exactly this one.
    m_videoStarted = true;
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!m_window) {
        // Logged before destroy, whose SDL calls could replace the error text.
        Log::write(LogLevel::Error, "SDL: window creation failed: %s", SDL_GetError());
        destroy();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        Log::write(LogLevel::Error, "SDL: OpenGL ES 1.1 context creation failed: %s", SDL_GetError());
        destroy();
        return false;
    }
    GlExtensions::load(sdlLoader);
    DriverHeap::keep();
    return true;
}

bool SdlGlesWindow::showsWindows()
{
    // Null while no video driver runs, which counts as showing nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool SdlGlesWindow::makeCurrent()
{
    return m_context && SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

void SdlGlesWindow::swap()
{
    if (m_window)
        SDL_GL_SwapWindow(m_window);
}

void SdlGlesWindow::destroy()
{
    // Context, window, subsystem: the reverse of their creation. Clearing the members afterwards
    // makes a second call, such as the destructor's, do nothing.
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_context = nullptr;
    m_window = nullptr;
    m_videoStarted = false;
}

} // namespace platform
