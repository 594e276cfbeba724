#pragma once
// The HUD timer's whole seconds.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvTimer : public IEvent
{
public:
    explicit EvTimer(int seconds) : IEvent(EV_TIMER), m_seconds(seconds) { }

    int m_seconds;
};
