#pragma once
// A gamepad made inside the program (SDL's virtual joystick, laid out as a
// standard game controller), for scripted runs and tests: SDL reports what
// it is told as a connected gamepad's events, which the window's event pump
// reads like a real one's.

#include <string>

struct _SDL_GameController;

namespace platform {

class VirtualGamepad
{
public:
    VirtualGamepad() = default;
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // Connects it; false, with the reason in error, when SDL cannot.
    bool attach(std::string& error);
    bool attached() const { return m_pad != nullptr; }

    // The button of that name ("a", "b", "x", "y", "start", "back", and
    // "up", "down", "left", "right" on the d-pad); false for none.
    static bool buttonNamed(const std::string& name, int& button);
    void press(int button, bool pressed);
    // The left stick: x to the right and y down, -1 to 1 each.
    void stick(float x, float y);

private:
    _SDL_GameController* m_pad = nullptr;
};

} // namespace platform
