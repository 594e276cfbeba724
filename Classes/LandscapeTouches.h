#pragma once
// Touches at points of the game's 480 x 320 landscape space, delivered
// through the view's portrait touch path as the platform would deliver
// them: each with its identity, its previous point that identity's last.

#include "platform/window/Touch.h"

#include <cstdint>
#include <map>
#include <utility>

namespace platform {
class ViewEvents;
}

class LandscapeTouches
{
public:
    explicit LandscapeTouches(platform::ViewEvents& events) : m_events(events) { }

    // The point is rounded to whole pixels, the touch screen's.
    void send(platform::TouchPhase phase, std::intptr_t identity, float x, float y);

private:
    platform::ViewEvents& m_events;
    // Each identity's last view point.
    std::map<std::intptr_t, std::pair<float, float>> m_previous;
};
