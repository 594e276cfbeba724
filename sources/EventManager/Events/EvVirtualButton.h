#pragma once
// A phase of one of the HUD's virtual buttons.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvVirtualButton : public IEvent
{
public:
    enum Phase
    {
        PHASE_PRESSED = 0,
        PHASE_HELD = 1, // repeated every frame while the finger stays
        PHASE_RELEASED = 2,
        PHASE_CANCELLED = 3, // the finger slid off, or the HUD dropped every press
    };
    enum Button
    {
        BUTTON_A = 0,
        BUTTON_B = 1,
        BUTTON_MENU = 2,
        BUTTON_START = 3, // the pad's C
        BUTTON_ANYWHERE = 4, // a new touch anywhere while the stick is free
    };

    EvVirtualButton(int phase, int button) : IEvent(EV_VIRTUAL_BUTTON), m_phase(phase), m_button(button) { }

    int m_phase;
    int m_button;
};
