#pragma once
// The gamepads of SDL's game-controller layer as stand-ins for the phone's
// two thumbs: the left stick or the d-pad pushes the stick, A and B hold A
// and B, Start pauses and Back goes back. A gamepad is opened when it is
// connected (those connected before count too) and closed when it goes;
// SDL lets go of its buttons and centres its sticks first. All gamepads
// share one pair of hands.

#include "platform/window/HandEvents.h"

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class Gamepads
{
public:
    // Starts SDL's game-controller layer, reported when it cannot.
    explicit Gamepads(HandEvents& hands);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // A gamepad's event; others are left alone.
    void handle(const SDL_Event& e);

    // The controls, as a player reads them.
    static const char* legend();

    // A stick's push closer to its rest than this counts as none.
    static constexpr float DEAD_ZONE = 0.25f;

private:
    enum Direction : unsigned
    {
        UP = 1,
        DOWN = 2,
        LEFT = 4,
        RIGHT = 8,
    };

    void connected(int deviceIndex);
    void gone(int instance);
    void button(int button, bool pressed);
    void axis(int axis, int value);
    // Tells the hands where the stick is when that changed: the d-pad's
    // push while it has one, else the left stick's.
    void tellStick();

    HandEvents& m_hands;
    bool m_started = false;
    std::vector<_SDL_GameController*> m_pads;
    bool m_held[4] = {};
    unsigned m_directions = 0;
    float m_axisX = 0.0f;
    float m_axisY = 0.0f;
    float m_stickX = 0.0f;
    float m_stickY = 0.0f;
};

} // namespace platform
