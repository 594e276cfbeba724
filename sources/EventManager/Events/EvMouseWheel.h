#pragma once
// An engine mouse wheel event.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvMouseWheel : public IEvent
{
public:
    explicit EvMouseWheel(int wheel) : IEvent(EV_MOUSE_WHEEL), m_wheel(wheel) { }

    int m_wheel; // the engine's wheel value, truncated
};
