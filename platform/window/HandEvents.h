#pragma once
// What a desktop's stand-ins for the phone's two thumbs report (keys, a
// gamepad, the mouse): the on-screen buttons held and let go, where the
// on-screen stick is pushed, and the mouse's touches on their way to the
// view. Whoever receives them turns them into touches.

#include "platform/window/Touch.h"

namespace platform {

class HandEvents
{
public:
    enum class Button
    {
        A,
        B,
        Pause,
        Back,
    };

    virtual ~HandEvents() = default;

    // Whether a key presses its button or the stick now: a key that types
    // (`types`) not while it types into a text control, say.
    virtual bool takesKey(bool types) const = 0;
    virtual void button(Button button, bool pressed) = 0;
    // Where the stick is pushed: x to the right and y down on the screen,
    // the length at most 1; (0, 0) lets it go.
    virtual void stick(float x, float y) = 0;
    // Where a mouse button's touch lands, a point of the view, which the
    // receiver may move (a touch it moved ends where it put it). By
    // default it lands under the pointer.
    virtual void placeMouseTouch(TouchPhase, std::intptr_t, float&, float&) { }
};

} // namespace platform
