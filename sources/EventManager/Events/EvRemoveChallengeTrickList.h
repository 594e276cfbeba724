#pragma once
// A move leaves the tutorial challenge's list; the remaining moves are copied
// into the event.

#include "EventManager/EventIds.h"
#include "EventManager/Events/EventText.h"
#include "EventManager/IEvent.h"

class EvRemoveChallengeTrickList : public IEvent
{
public:
    EvRemoveChallengeTrickList(int row, const char* const (&moves)[kEventMoveCount], bool moreRows, bool moreRowsShown)
        : IEvent(EV_REMOVE_CHALLENGE_TRICK_LIST), m_row(row), m_moreRows(moreRows), m_moreRowsShown(moreRowsShown)
    {
        CopyEventMoves(m_moves, moves);
    }

    int m_row; // from 1
    EventText m_moves[kEventMoveCount];
    // More moves remain than the list shows (both set when more than 4 are left).
    bool m_moreRows;
    bool m_moreRowsShown;
};
