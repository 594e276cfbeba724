#pragma once
// An item was unlocked: its kind and the item.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvShowUnlockedItem : public IEvent
{
public:
    EvShowUnlockedItem(int kind, int item) : IEvent(EV_SHOW_UNLOCKED_ITEM), m_kind(kind), m_item(item) { }

    int m_kind;
    int m_item;
};
