/*
 * Turns a landscape point into the view's portrait coordinates and passes it to the view's events
 * as a single touch, keeping each identity's last view point for the next call.
 */
#include "LandscapeTouches.h"

#include "Core/Application.h"
#include "EAGLView.h"
#include "platform/runloop/RunLoop.h"
#include "platform/window/ViewEvents.h"

#include <cmath>

void LandscapeTouches::send(platform::TouchPhase phase, std::intptr_t identity, float x, float y)
{
    // A whole point turns back exactly.
    const EAGLView::Point at =
        EAGLView::ViewPointOf(std::round(x), std::round(y), Application::GetInstance().m_landscapeRight);
    const auto previous = m_previous.find(identity);
    // Began ignores a point left over from an earlier touch of the same identity, so its previous
    // point is its own.
    const bool known = phase != platform::TouchPhase::Began && previous != m_previous.end();
    platform::Touch touch;
    touch.phase = phase;
    touch.x = at.x;
    touch.y = at.y;
    touch.previousX = known ? previous->second.first : at.x;
    touch.previousY = known ? previous->second.second : at.y;
    touch.timestamp = platform::RunLoop::now();
    touch.identity = identity;
    m_previous[identity] = { at.x, at.y };
    m_events.touches(phase, &touch, 1);
}
