#pragma once
// One touch as the platform reports it to the view: its phase, where it is
// and was in unrotated portrait view coordinates, when, how many taps, and
// the identity of the platform's touch object, which lasts for the touch.

#include <cstdint>

namespace platform {

enum class TouchPhase
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Cancelled = 4
};

struct Touch
{
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    double timestamp = 0.0;
    int tapCount = 1;
    std::intptr_t identity = 0;
};

} // namespace platform
