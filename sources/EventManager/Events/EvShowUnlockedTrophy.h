/*
 * Pairs the EV_SHOW_UNLOCKED_TROPHY id with a trophy id that receivers read directly.
 */
#pragma once
// A trophy was unlocked.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvShowUnlockedTrophy : public IEvent
{
public:
    explicit EvShowUnlockedTrophy(int trophyId) : IEvent(EV_SHOW_UNLOCKED_TROPHY), m_trophyId(trophyId) { }

    int m_trophyId;
};
