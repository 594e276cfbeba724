/*
 * Carries a row number and three borrowed text pointers; the caller must keep the texts alive
 * while the event is being read.
 */
#pragma once
// A row of the tutorial's control texts.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvInitChallengeControls : public IEvent
{
public:
    EvInitChallengeControls(int row, const char* first, const char* second, const char* third)
        : IEvent(EV_INIT_CHALLENGE_CONTROLS), m_row(row), m_first(first), m_second(second), m_third(third)
    {
    }

    int m_row;
    const char* m_first;
    const char* m_second;
    const char* m_third;
};
