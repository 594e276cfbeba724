#pragma once
// A trick the skater completed and scored.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvTrickDone : public IEvent
{
public:
    EvTrickDone(int trickTextId, int points, bool timed)
        : IEvent(EV_TRICK_DONE), m_trickTextId(trickTextId), m_points(points), m_timed(timed)
    {
    }

    int m_trickTextId;
    int m_points;
    bool m_timed; // a timed trick
};
