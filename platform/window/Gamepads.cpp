/*
 * Opens and closes SDL game controllers as they come and go and reduces their input to two kinds
 * of report: a button held or let go, and a stick position. handle() sends each gamepad event to
 * one private method. D-pad buttons and left-stick axes store their part and then meet in
 * tellStick(), which decides the position. Held flags and the last position told keep unchanged
 * input from being reported again.
 */
#include "platform/window/Gamepads.h"

#include "platform/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// SDL's axes run from -32768 to 32767, so the lowest value divides to slightly below -1 and axis()
// clamps it.
constexpr float AXIS_RANGE = 32767.0f;

// A direction's push of the d-pad: -1, 0 or 1.
float push(unsigned directions, unsigned negative, unsigned positive)
{
    return float((directions & positive) != 0) - float((directions & negative) != 0);
}

} // namespace

Gamepads::Gamepads(HandEvents& hands) : m_hands(hands)
{
    m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_started)
        Log::write(LogLevel::Error, "SDL: gamepads cannot be read: %s", SDL_GetError());
}

Gamepads::~Gamepads()
{
    // The gamepads are closed while SDL's subsystem still runs; it is given up only if this object
    // started it.
    for (SDL_GameController* pad : m_pads)
        SDL_GameControllerClose(pad);
    if (m_started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, for a removed one an instance id, so the
        // two are not interchangeable.
        connected(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        gone(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        axis(e.caxis.axis, e.caxis.value);
        break;
    default:
        break;
    }
}

const char* Gamepads::legend()
{
    return "the left stick or the d-pad pushes the stick, A and B are A and B, Start pauses, Back goes back";
}

void Gamepads::connected(int deviceIndex)
{
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::write(LogLevel::Warning, "gamepad: %s cannot be opened: %s", SDL_GameControllerNameForIndex(deviceIndex),
                   SDL_GetError());
        return;
    }
    // SDL answers a second opening with the same gamepad.
    if (std::find(m_pads.begin(), m_pads.end(), pad) != m_pads.end()) {
        // The second opening raised SDL's reference count; this close gives it back and the listed
        // gamepad stays open.
        SDL_GameControllerClose(pad);
        return;
    }
    m_pads.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    Log::write(LogLevel::Info, "gamepad: %s connected: %s", name ? name : "(no name)", legend());
    std::fflush(stdout);
}

void Gamepads::gone(int instance)
{
    const auto pad = std::find_if(m_pads.begin(), m_pads.end(), [instance](SDL_GameController* p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == instance;
    });
    if (pad == m_pads.end())
        return;
    SDL_GameControllerClose(*pad);
    m_pads.erase(pad);
}

void Gamepads::button(int button, bool pressed)
{
    static const struct
    {
        int button;
        HandEvents::Button hand;
    } buttons[] = { { SDL_CONTROLLER_BUTTON_A, HandEvents::Button::A },
                    { SDL_CONTROLLER_BUTTON_B, HandEvents::Button::B },
                    { SDL_CONTROLLER_BUTTON_START, HandEvents::Button::Pause },
                    { SDL_CONTROLLER_BUTTON_BACK, HandEvents::Button::Back } };
    static const struct
    {
        int button;
        Direction direction;
    } directions[] = { { SDL_CONTROLLER_BUTTON_DPAD_UP, UP },
                       { SDL_CONTROLLER_BUTTON_DPAD_DOWN, DOWN },
                       { SDL_CONTROLLER_BUTTON_DPAD_LEFT, LEFT },
                       { SDL_CONTROLLER_BUTTON_DPAD_RIGHT, RIGHT } };
    for (const auto& b : buttons) {
        // The value of HandEvents::Button is the index, so m_held needs a flag for each of its
        // four values.
        bool& held = m_held[static_cast<int>(b.hand)];
        if (b.button == button && held != pressed) {
            held = pressed;
            m_hands.button(b.hand, pressed);
        }
    }
    for (const auto& d : directions) {
        if (d.button == button) {
            // Up with right is 1 | 8 = 9; letting up go clears its bit and leaves 8.
            m_directions = pressed ? m_directions | d.direction : m_directions & ~unsigned(d.direction);
            tellStick();
        }
    }
}

void Gamepads::axis(int axis, int value)
{
    const float v = std::clamp(float(value) / AXIS_RANGE, -1.0f, 1.0f);
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        m_axisX = v;
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        m_axisY = v;
    else
        return;
    tellStick();
}

void Gamepads::tellStick()
{
    // SDL's y axis grows downwards like the hands' y, so neither is flipped. Opposite d-pad
    // buttons cancel to 0, which lets the left stick through.
    float x = push(m_directions, LEFT, RIGHT), y = push(m_directions, UP, DOWN);
    if (x == 0.0f && y == 0.0f) {
        x = m_axisX;
        y = m_axisY;
    }
    const float length = std::hypot(x, y);
    // (0.2, 0.1) has length 0.22 and becomes rest; up with right, (1, -1), has length 1.41 and
    // becomes (0.71, -0.71).
    if (length < DEAD_ZONE) {
        x = y = 0.0f;
    } else if (length > 1.0f) {
        x /= length;
        y /= length;
    }
    if (x == m_stickX && y == m_stickY)
        return;
    m_stickX = x;
    m_stickY = y;
    m_hands.stick(x, y);
}

} // namespace platform
