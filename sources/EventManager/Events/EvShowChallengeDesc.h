/*
 * Carries two numbers by value and the text as a borrowed pointer, which must stay valid while
 * receivers use it.
 */
#pragma once
// A challenge's description.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvShowChallengeDesc : public IEvent
{
public:
    EvShowChallengeDesc(int number, const char* text, int value)
        : IEvent(EV_SHOW_CHALLENGE_DESC), m_number(number), m_text(text), m_value(value)
    {
    }

    int m_number; // the script's first number
    const char* m_text;
    int m_value;
};
