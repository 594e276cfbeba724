/*
 * Turns key presses and releases into held buttons and a stick position. key() finds the binding,
 * asks the hands whether they take a press, updates that key's flag and calls tell() only if the
 * role as a whole changed. Held state is kept per key, and held() combines the keys of one role.
 */
#include "platform/window/HandKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

const HandKeys::Binding HandKeys::BINDINGS[] = {
    { SDL_SCANCODE_W, Role::Up },        { SDL_SCANCODE_S, Role::Down },
    { SDL_SCANCODE_A, Role::Left },      { SDL_SCANCODE_D, Role::Right },
    { SDL_SCANCODE_L, Role::A },         { SDL_SCANCODE_SPACE, Role::A },
    { SDL_SCANCODE_K, Role::B },         { SDL_SCANCODE_RETURN, Role::Pause },
    { SDL_SCANCODE_ESCAPE, Role::Back }, { SDL_SCANCODE_KP_ENTER, Role::Pause },
};

bool HandKeys::key(int scancode, bool pressed, HandEvents& hands)
{
    static_assert(std::size(BINDINGS) == BINDING_COUNT, "every binding has a held flag");
    const Binding* binding = std::find_if(std::begin(BINDINGS), std::end(BINDINGS),
                                          [scancode](const Binding& b) { return b.scancode == scancode; });
    if (binding == std::end(BINDINGS))
        return false;
    bool& held = m_held[binding - BINDINGS];
    if (pressed == held)
        return held; // a repeat, or the release of a key the hands did not take
    // Escape types nothing: it goes back from a text control too.
    if (pressed && !hands.takesKey(binding->role != Role::Back))
        return false;
    // Two keys can share a role: with L held, pressing Space reports nothing, and A is let go only
    // when both are up.
    const bool before = this->held(binding->role);
    held = pressed;
    if (this->held(binding->role) != before)
        tell(binding->role, hands);
    return true;
}

bool HandKeys::held(Role role) const
{
    for (int i = 0; i < BINDING_COUNT; ++i)
        if (m_held[i] && BINDINGS[i].role == role)
            return true;
    return false;
}

void HandKeys::tell(Role role, HandEvents& hands) const
{
    // The cast needs the first four roles to match HandEvents::Button in order and value.
    if (role < Role::Up) {
        hands.button(static_cast<HandEvents::Button>(role), held(role));
        return;
    }
    // A diagonal pushes as far as a straight push.
    const float x = float(held(Role::Right)) - float(held(Role::Left));
    const float y = float(held(Role::Down)) - float(held(Role::Up));
    // W with D gives (1, -1), length 1.41, which is scaled to (0.71, -0.71).
    const float length = std::hypot(x, y);
    hands.stick(length > 1.0f ? x / length : x, length > 1.0f ? y / length : y);
}

const char* HandKeys::legend()
{
    return "W A S D push the stick, L or Space is A, K is B, Return pauses, Escape goes back";
}

} // namespace platform
