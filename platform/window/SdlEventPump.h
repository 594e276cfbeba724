#pragma once
// Turns the desktop window's events into the platform's: the mouse and touch
// fingers become touches of the portrait view, focus becomes resigning and
// becoming active, closing the window becomes termination. The left mouse
// button is one finger, which the mouse drags; the right one (or Control
// with the left) a second, which stays where it went down, so that one can
// be held while the other taps or drags. The arrow keys tilt the
// accelerometer; F5 and F6 turn the device to its two landscape
// orientations; the hands' keys (HandKeys) and the gamepads (Gamepads) go to
// the hands, which also place the mouse's touches; other keys and typed
// text go to the view events.

#include "platform/window/Accelerometer.h"
#include "platform/window/Gamepads.h"
#include "platform/window/HandKeys.h"
#include "platform/window/Presentation.h"
#include "platform/window/Touch.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

union SDL_Event;

namespace platform {

class SdlWindowLayer;
class ViewEvents;

class SdlEventPump
{
public:
    // presentation: how the view shows now, which turns the window's points;
    // hands: where the hands' keys and the gamepads go (none: nowhere).
    SdlEventPump(SdlWindowLayer& layer, ViewEvents& events, Accelerometer& accelerometer,
                 std::function<Presentation()> presentation, HandEvents* hands = nullptr);

    // Handles every waiting event; false once the window was closed.
    bool pump();

    // The window's controls, as a player reads them.
    static std::string legend();

private:
    void handle(const SDL_Event& e);
    void mouse(const SDL_Event& e);
    void finger(const SDL_Event& e);
    void key(const SDL_Event& e);
    void tiltKey(int sym, bool pressed);
    void mouseButton(bool pressed, int button, bool control, float wx, float wy);
    // A touch at a point of the window, or of the view.
    void touchAt(TouchPhase phase, float wx, float wy, long long identity);
    void touch(TouchPhase phase, float vx, float vy, long long identity);

    SdlWindowLayer& m_layer;
    ViewEvents& m_events;
    Accelerometer& m_accelerometer;
    std::function<Presentation()> m_presentation;
    HandEvents* m_hands;
    HandKeys m_handKeys;
    std::unique_ptr<Gamepads> m_gamepads;
    bool m_open = true;
    // The mouse button that holds each of the two mouse fingers (0: none).
    int m_firstButton = 0;
    int m_secondButton = 0;
    // Each touch's last view point, by its identity.
    std::map<long long, std::pair<float, float>> m_last;
    int m_tiltX = 0;
    int m_tiltY = 0;
};

} // namespace platform
