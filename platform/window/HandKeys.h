#pragma once
// The keyboard's stand-ins for the phone's two thumbs, by the keys' places
// (SDL scancodes), so that other layouts keep the shape: W, A, S and D push
// the stick (two held together push it diagonally, opposite ones cancel),
// L and the space bar hold A, K holds B, Return pauses and Escape goes back.
// A key's repeats change nothing, and a key whose press the hands did not
// take (they were typing) is not theirs when it comes up either. Escape
// types nothing: it goes back while the others type.

#include "platform/window/HandEvents.h"

namespace platform {

class HandKeys
{
public:
    // The key's press or release: true when it is a key of the hands', which
    // then heard of it.
    bool key(int scancode, bool pressed, HandEvents& hands);

    // The keys, as a player reads them.
    static const char* legend();

private:
    // The buttons first, in the order of HandEvents::Button.
    enum class Role
    {
        A,
        B,
        Pause,
        Back,
        Up,
        Down,
        Left,
        Right,
    };
    struct Binding
    {
        int scancode;
        Role role;
    };
    static const Binding BINDINGS[];
    static constexpr int BINDING_COUNT = 10;

    bool held(Role role) const;
    void tell(Role role, HandEvents& hands) const;

    bool m_held[BINDING_COUNT] = {};
};

} // namespace platform
