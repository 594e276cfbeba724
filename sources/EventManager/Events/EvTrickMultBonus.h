#pragma once
// The two values of the HUD's multiplier bonus.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvTrickMultBonus : public IEvent
{
public:
    EvTrickMultBonus(float first, float second) : IEvent(EV_TRICK_MULT_BONUS), m_first(first), m_second(second) { }

    float m_first;
    float m_second;
};
