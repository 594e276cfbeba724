#pragma once
// The combo is banked.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvTrickCompleted : public IEvent
{
public:
    explicit EvTrickCompleted(int value) : IEvent(EV_TRICK_COMPLETED), m_value(value) { }

    int m_value; // handed to the HUD's landed-trick display
};
