/*
 * Carries the button, its pressed state and a position by value, so the event depends on no
 * outside storage.
 */
#pragma once
// An engine mouse button event.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvMouseButton : public IEvent
{
public:
    EvMouseButton(int button, bool pressed, short x, short y)
        : IEvent(EV_MOUSE_BUTTON), m_button(button), m_pressed(pressed), m_x(x), m_y(y)
    {
    }

    int m_button; // always 1
    bool m_pressed;
    short m_x;
    short m_y;
};
