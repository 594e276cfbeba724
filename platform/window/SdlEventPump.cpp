/*
 * Drains SDL's event queue and passes the input on as touches, keys, text, tilt or changes of the
 * app's state. Mouse and finger input meet in touch(), mostly by way of touchAt(), which turns
 * window coordinates into view coordinates; m_last keeps the last view position of each live touch
 * by identity. Keys are tried as tilt and rotation controls, then offered to the hands, and go
 * last to the view. Event types not handled here go to the gamepads, which exist only when hands
 * were given.
 */
#include "platform/window/SdlEventPump.h"

#include "platform/window/DeviceInfo.h"
#include "platform/window/SdlWindowLayer.h"
#include "platform/window/ViewEvents.h"

#include <SDL.h>

namespace platform {

namespace {

// The mouse fingers' touch identities; the touch screen's fingers follow
// from 3 on.
constexpr long long MOUSE_TOUCH = 1;
constexpr long long SECOND_MOUSE_TOUCH = 2;
constexpr long long FIRST_FINGER_TOUCH = 3;
// Tilt of one key press, in units of gravity.
constexpr double TILT_STEP = 0.4;

} // namespace

// `hands` may be null; otherwise the pointer is kept here and a reference to it in Gamepads, so it
// must outlive the pump.
SdlEventPump::SdlEventPump(SdlWindowLayer& layer, ViewEvents& events, Accelerometer& accelerometer,
                           std::function<Presentation()> presentation, HandEvents* hands)
    : m_layer(layer), m_events(events), m_accelerometer(accelerometer), m_presentation(std::move(presentation)),
      m_hands(hands), m_gamepads(hands ? std::make_unique<Gamepads>(*hands) : nullptr)
{
}

std::string SdlEventPump::legend()
{
    return std::string(HandKeys::legend()) +
        "; the left mouse button is a finger, the right one (or Control with the left) a second finger; the arrow "
        "keys tilt, F5 and F6 turn the device; on a gamepad " +
        Gamepads::legend();
}

bool SdlEventPump::pump()
{
    SDL_Event e;
    // m_open is tested before polling, so events behind a quit or close stay in SDL's queue.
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
        if (m_gamepads)
            m_gamepads->handle(e);
        break;
    }
}

void SdlEventPump::mouse(const SDL_Event& e)
{
    // Touches already arrive as fingers.
    if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID)
        return;
    // Motion moves only the first touch; the second stays where it was put, so the pointer can
    // drag one finger against a resting one.
    if (e.type != SDL_MOUSEMOTION)
        mouseButton(e.type == SDL_MOUSEBUTTONDOWN, e.button.button, (SDL_GetModState() & KMOD_CTRL) != 0, e.button.x,
                    e.button.y);
    else if (m_firstButton)
        touchAt(TouchPhase::Moved, e.motion.x, e.motion.y, MOUSE_TOUCH);
}

void SdlEventPump::mouseButton(bool pressed, int button, bool control, float wx, float wy)
{
    // Control counts at the press only. A release is matched by the stored button: after Control
    // with left, m_secondButton is SDL_BUTTON_LEFT, so the second touch ends even if Control was
    // let go first. SDL numbers buttons from 1, which leaves 0 for none held.
    const bool second = button == SDL_BUTTON_RIGHT || (button == SDL_BUTTON_LEFT && control);
    if (pressed && second && !m_secondButton) {
        m_secondButton = button;
        touchAt(TouchPhase::Began, wx, wy, SECOND_MOUSE_TOUCH);
    } else if (pressed && !second && button == SDL_BUTTON_LEFT && !m_firstButton) {
        m_firstButton = button;
        touchAt(TouchPhase::Began, wx, wy, MOUSE_TOUCH);
    } else if (!pressed && button == m_secondButton) {
        // It ends where it stayed.
        m_secondButton = 0;
        // m_last already holds view coordinates, so this calls touch() and skips the conversion in
        // touchAt().
        const std::pair<float, float> at = m_last[SECOND_MOUSE_TOUCH];
        touch(TouchPhase::Ended, at.first, at.second, SECOND_MOUSE_TOUCH);
    } else if (!pressed && button == m_firstButton) {
        m_firstButton = 0;
        touchAt(TouchPhase::Ended, wx, wy, MOUSE_TOUCH);
    }
}

void SdlEventPump::finger(const SDL_Event& e)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_layer.window().window(), &w, &h);
    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
        : e.type == SDL_FINGERUP                      ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
    // SDL gives finger positions as fractions of the window: 0.25 across a window 960 wide is 240.
    touchAt(phase, e.tfinger.x * w, e.tfinger.y * h, FIRST_FINGER_TOUCH + static_cast<long long>(e.tfinger.fingerId));
}

void SdlEventPump::touchAt(TouchPhase phase, float wx, float wy, long long identity)
{
    float vx = 0.0f, vy = 0.0f;
    m_layer.windowToView(wx, wy, m_presentation(), vx, vy);
    touch(phase, vx, vy, identity);
}

void SdlEventPump::touch(TouchPhase phase, float vx, float vy, long long identity)
{
    // Runs before the touch is built, so a position the hands moved is what gets sent and what
    // m_last remembers.
    if (m_hands && identity < FIRST_FINGER_TOUCH)
        m_hands->placeMouseTouch(phase, static_cast<std::intptr_t>(identity), vx, vy);
    Touch t;
    t.phase = phase;
    t.x = vx;
    t.y = vy;
    const auto last = m_last.find(identity);
    // A touch that begins has no past, even if an old entry remains. One that began at (10, 20)
    // and moves to (15, 20) reports 10 as previousX, so the entry must be read before it is
    // replaced below.
    const bool known = phase != TouchPhase::Began && last != m_last.end();
    t.previousX = known ? last->second.first : vx;
    t.previousY = known ? last->second.second : vy;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        m_last.erase(identity);
    else
        m_last[identity] = { vx, vy };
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
        // tiltKey() counts presses against releases, so a repeat would add a step that no release
        // takes back.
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
    if (m_hands && m_handKeys.key(e.key.keysym.scancode, pressed, *m_hands))
        return;
    const SDL_Keymod mod = static_cast<SDL_Keymod>(e.key.keysym.mod);
    // Keys without an ASCII code, such as the function keys, send 0 and are told apart by the
    // scancode.
    const unsigned character = sym >= 0 && sym < 0x80 ? static_cast<unsigned>(sym) : 0;
    m_events.key(character, static_cast<unsigned>(e.key.keysym.scancode), pressed, (mod & KMOD_SHIFT) != 0,
                 (mod & KMOD_CTRL) != 0);
}

// Arrow keys held tilt the device; released, it lies flat again.
void SdlEventPump::tiltKey(int sym, bool pressed)
{
    // From rest, right alone gives 1 and a reading of 0.4; holding left as well brings it back to
    // 0.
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
