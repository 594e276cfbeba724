#pragma once
// A balance meter starts.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvBalanceInit : public IEvent
{
public:
    EvBalanceInit(int kind, int first, int second)
        : IEvent(EV_BALANCE_INIT), m_kind(kind), m_first(first), m_second(second)
    {
    }

    int m_kind; // 1 grind, 2 manual
    int m_first; // 1 or 2
    int m_second; // 1 or 2
};
