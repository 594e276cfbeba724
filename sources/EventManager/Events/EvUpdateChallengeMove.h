#pragma once
// A tutorial move row changes.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvUpdateChallengeMove : public IEvent
{
public:
    EvUpdateChallengeMove(int row, const char* text) : IEvent(EV_UPDATE_CHALLENGE_MOVE), m_row(row), m_text(text) { }

    int m_row; // from 1
    const char* m_text;
};
