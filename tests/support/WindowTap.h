#pragma once
// A tap through the window: one touch that begins and ends at the point.

#include "platform/views/Window.h"

namespace testsupport {

inline void tap(platform::Window& window, float x, float y)
{
    platform::Touch touch;
    touch.x = x;
    touch.y = y;
    touch.phase = platform::TouchPhase::Began;
    window.sendTouch(touch);
    touch.phase = platform::TouchPhase::Ended;
    window.sendTouch(touch);
}

} // namespace testsupport
