#pragma once
// A desktop window with an OpenGL ES 1.1 context through SDL2 (on X11 SDL
// creates it through EGL). It stands in for the phone's view and EAGL context
// in the desktop run.

struct SDL_Window;

namespace platform {

class SdlGlesWindow
{
public:
    SdlGlesWindow() = default;
    ~SdlGlesWindow();
    SdlGlesWindow(const SdlGlesWindow&) = delete;
    SdlGlesWindow& operator=(const SdlGlesWindow&) = delete;

    // Opens the window and makes its context current; loads the
    // framebuffer-object entry points. False (and a logged reason) on failure.
    bool create(const char* title, int width, int height);
    // Whether SDL's running video driver shows windows to someone (not its
    // offscreen or dummy driver).
    static bool showsWindows();
    bool makeCurrent();
    void swap();
    void destroy();

    bool isValid() const { return m_context != nullptr; }
    SDL_Window* window() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_videoStarted = false;
};

} // namespace platform
