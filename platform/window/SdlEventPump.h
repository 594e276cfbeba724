#pragma once
// Turns the desktop window's events into the platform's: the mouse and touch
// fingers become touches of the portrait view, focus becomes resigning and
// becoming active, closing the window becomes termination. The arrow keys
// tilt the accelerometer; F5 and F6 turn the device to its
// two landscape orientations; other keys and typed text go to the view
// events.

#include "platform/window/Accelerometer.h"
#include "platform/window/Presentation.h"

#include <functional>

union SDL_Event;

namespace platform {

class SdlWindowLayer;
class ViewEvents;

class SdlEventPump
{
public:
    // presentation: how the view shows now, which turns the window's points.
    SdlEventPump(SdlWindowLayer& layer, ViewEvents& events, Accelerometer& accelerometer,
                 std::function<Presentation()> presentation);

    // Handles every waiting event; false once the window was closed.
    bool pump();

private:
    void handle(const SDL_Event& e);
    void mouse(const SDL_Event& e);
    void finger(const SDL_Event& e);
    void key(const SDL_Event& e);
    void tiltKey(int sym, bool pressed);
    void touch(int phase, float wx, float wy, long long identity);

    SdlWindowLayer& m_layer;
    ViewEvents& m_events;
    Accelerometer& m_accelerometer;
    std::function<Presentation()> m_presentation;
    bool m_open = true;
    bool m_mouseDown = false;
    float m_lastX = 0.0f;
    float m_lastY = 0.0f;
    int m_tiltX = 0;
    int m_tiltY = 0;
};

} // namespace platform
