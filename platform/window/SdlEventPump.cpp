#include "platform/window/SdlEventPump.h"

#include "platform/window/DeviceInfo.h"
#include "platform/window/SdlWindowLayer.h"
#include "platform/window/ViewEvents.h"

#include <SDL.h>

namespace platform {

namespace {

// The mouse's touch identity; fingers follow from 2 on.
constexpr long long MOUSE_TOUCH = 1;
// Tilt of one key press, in units of gravity.
constexpr double TILT_STEP = 0.4;

} // namespace

SdlEventPump::SdlEventPump(SdlWindowLayer& layer, ViewEvents& events, Accelerometer& accelerometer,
                           std::function<Presentation()> presentation)
    : m_layer(layer), m_events(events), m_accelerometer(accelerometer), m_presentation(std::move(presentation))
{
}

bool SdlEventPump::pump()
{
    SDL_Event e;
    while (m_open && SDL_PollEvent(&e))
        handle(e);
    return m_open;
}

void SdlEventPump::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        m_open = false;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            m_events.applicationWillResignActive();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            m_events.applicationDidBecomeActive();
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            m_open = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        mouse(e);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        finger(e);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e);
        break;
    case SDL_TEXTINPUT:
        m_events.textInput(e.text.text);
        break;
    default:
        break;
    }
}

void SdlEventPump::mouse(const SDL_Event& e)
{
    // Touches already arrive as fingers.
    if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID)
        return;
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
        m_mouseDown = true;
        touch(static_cast<int>(TouchPhase::Began), e.button.x, e.button.y, MOUSE_TOUCH);
    } else if (e.type == SDL_MOUSEMOTION && m_mouseDown) {
        touch(static_cast<int>(TouchPhase::Moved), e.motion.x, e.motion.y, MOUSE_TOUCH);
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
        m_mouseDown = false;
        touch(static_cast<int>(TouchPhase::Ended), e.button.x, e.button.y, MOUSE_TOUCH);
    }
}

void SdlEventPump::finger(const SDL_Event& e)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_layer.window().window(), &w, &h);
    const int phase = e.type == SDL_FINGERDOWN ? static_cast<int>(TouchPhase::Began)
        : e.type == SDL_FINGERUP               ? static_cast<int>(TouchPhase::Ended)
                                               : static_cast<int>(TouchPhase::Moved);
    touch(phase, e.tfinger.x * w, e.tfinger.y * h, 2 + static_cast<long long>(e.tfinger.fingerId));
}

void SdlEventPump::touch(int phase, float wx, float wy, long long identity)
{
    Touch t;
    t.phase = static_cast<TouchPhase>(phase);
    m_layer.windowToView(wx, wy, m_presentation(), t.x, t.y);
    if (t.phase == TouchPhase::Began) {
        t.previousX = t.x;
        t.previousY = t.y;
    } else {
        t.previousX = m_lastX;
        t.previousY = m_lastY;
    }
    m_lastX = t.x;
    m_lastY = t.y;
    t.timestamp = SDL_GetTicks() / 1000.0;
    t.identity = static_cast<std::intptr_t>(identity);
    m_events.touches(t.phase, &t, 1);
}

void SdlEventPump::key(const SDL_Event& e)
{
    const int sym = e.key.keysym.sym;
    const bool pressed = e.type == SDL_KEYDOWN;
    switch (sym) {
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_UP:
    case SDLK_DOWN:
        if (!e.key.repeat)
            tiltKey(sym, pressed);
        return;
    case SDLK_F5:
    case SDLK_F6:
        if (pressed) {
            DeviceInfo::setOrientation(sym == SDLK_F5 ? DeviceInfo::ORIENTATION_LANDSCAPE_LEFT
                                                      : DeviceInfo::ORIENTATION_LANDSCAPE_RIGHT);
            m_events.deviceDidRotate();
        }
        return;
    default:
        break;
    }
    const SDL_Keymod mod = static_cast<SDL_Keymod>(e.key.keysym.mod);
    const unsigned character = sym >= 0 && sym < 0x80 ? static_cast<unsigned>(sym) : 0;
    m_events.key(character, static_cast<unsigned>(e.key.keysym.scancode), pressed, (mod & KMOD_SHIFT) != 0,
                 (mod & KMOD_CTRL) != 0);
}

// Arrow keys held tilt the device; released, it lies flat again.
void SdlEventPump::tiltKey(int sym, bool pressed)
{
    const int step = pressed ? 1 : -1;
    if (sym == SDLK_LEFT)
        m_tiltX -= step;
    else if (sym == SDLK_RIGHT)
        m_tiltX += step;
    else if (sym == SDLK_UP)
        m_tiltY += step;
    else
        m_tiltY -= step;
    Accelerometer::Reading r;
    r.x = m_tiltX * TILT_STEP;
    r.y = m_tiltY * TILT_STEP;
    m_accelerometer.setReading(r);
}

} // namespace platform
