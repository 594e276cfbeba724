#pragma once
// An item was unlocked.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvShowUnlockedItem : public IEvent
{
public:
    EvShowUnlockedItem(int item, int kind) : IEvent(EV_SHOW_UNLOCKED_ITEM), m_item(item), m_kind(kind) { }

    int m_item;
    int m_kind;
};
