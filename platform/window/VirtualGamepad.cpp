/*
 * Feeds made-up button and stick values into SDL through a virtual joystick. attach starts the
 * game controller subsystem, registers the device and opens it; press and stick then set values on
 * the joystick beneath the open controller, and do nothing before a successful attach. m_pad is
 * non-null exactly while the device is attached and the subsystem reference is held, and the
 * destructor relies on that.
 */
#include "platform/window/VirtualGamepad.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

VirtualGamepad::~VirtualGamepad()
{
    if (!m_pad)
        return;
    // Read before the close, while the handle is still valid. Device indexes shift as gamepads
    // come and go, so the instance id finds the device again.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pad));
    SDL_GameControllerClose(m_pad);
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == instance)
            SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool VirtualGamepad::attach(std::string& error)
{
    // A second attach keeps the existing device and takes no further subsystem reference.
    if (m_pad)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL's gamepads cannot start: ") + SDL_GetError();
        return false;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Room for the whole standard range, so that every standard axis and button number is valid on
    // the device.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual gamepad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // Opened at once, so that what it is told from now on makes events.
    m_pad = index >= 0 ? SDL_GameControllerOpen(index) : nullptr;
    if (!m_pad) {
        // The reason is read before the clean-up calls below, which could change SDL's error text.
        error = std::string("no virtual gamepad: ") + SDL_GetError();
        // A device that was registered but could not be opened is removed again; a negative index
        // means there is none.
        if (index >= 0)
            SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    return m_pad != nullptr;
}

bool VirtualGamepad::buttonNamed(const std::string& name, int& button)
{
    static const struct
    {
        const char* name;
        SDL_GameControllerButton button;
    } names[] = { { "a", SDL_CONTROLLER_BUTTON_A },
                  { "b", SDL_CONTROLLER_BUTTON_B },
                  { "x", SDL_CONTROLLER_BUTTON_X },
                  { "y", SDL_CONTROLLER_BUTTON_Y },
                  { "start", SDL_CONTROLLER_BUTTON_START },
                  { "back", SDL_CONTROLLER_BUTTON_BACK },
                  { "up", SDL_CONTROLLER_BUTTON_DPAD_UP },
                  { "down", SDL_CONTROLLER_BUTTON_DPAD_DOWN },
                  { "left", SDL_CONTROLLER_BUTTON_DPAD_LEFT },
                  { "right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT } };
    // The match is exact, so "A" finds nothing, and button then keeps its old value.
    const auto found = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return name == n.name; });
    if (found == std::end(names))
        return false;
    button = found->button;
    return true;
}

// The virtual controller's buttons and axes are numbered as the standard
// controller's.
void VirtualGamepad::press(int button, bool pressed)
{
    // SDL applies the value at its next joystick update, not within this call.
    if (m_pad)
        SDL_JoystickSetVirtualButton(SDL_GameControllerGetJoystick(m_pad), button, pressed ? 1 : 0);
}

void VirtualGamepad::stick(float x, float y)
{
    if (!m_pad)
        return;
    // Clamped before scaling, because a larger product would not fit 16 bits: 0.5 gives 16383, and
    // both 1 and 2 give 32767.
    const auto value = [](float v) { return Sint16(std::clamp(v, -1.0f, 1.0f) * 32767.0f); };
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(m_pad);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, value(x));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, value(y));
}

} // namespace platform
