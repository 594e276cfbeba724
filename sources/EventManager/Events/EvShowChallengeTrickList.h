#pragma once
// The tutorial challenge's list of moves, copied into the event.

#include "EventManager/EventIds.h"
#include "EventManager/Events/EventText.h"
#include "EventManager/IEvent.h"

class EvShowChallengeTrickList : public IEvent
{
public:
    EvShowChallengeTrickList(const char* const (&moves)[kEventMoveCount], bool flag)
        : IEvent(EV_SHOW_CHALLENGE_TRICK_LIST), m_flag(flag)
    {
        CopyEventMoves(m_moves, moves);
    }

    EventText m_moves[kEventMoveCount];
    bool m_flag;
};
