#pragma once
// A press or release of one of the HUD's virtual buttons.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvVirtualButton : public IEvent
{
public:
    enum Phase
    {
        PHASE_PRESS = 0,
        PHASE_RELEASE = 1,
        // Both end the press without the release action.
        PHASE_CANCEL = 2,
        PHASE_CANCEL_OTHER = 3,
    };
    enum Button
    {
        BUTTON_A = 0,
        BUTTON_B = 1,
        BUTTON_C = 3,
        BUTTON_ANY_TOUCH = 4,
    };

    EvVirtualButton(int phase, int button) : IEvent(EV_VIRTUAL_BUTTON), m_phase(phase), m_button(button) { }

    int m_phase;
    int m_button;
};
