/*
 * Carries three text pointers without copying the characters, so the texts must stay valid for as
 * long as a receiver reads them.
 */
#pragma once
// The high-score challenge's objective texts.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvCreateChallengeObjective : public IEvent
{
public:
    EvCreateChallengeObjective(const char* first, const char* second, const char* count)
        : IEvent(EV_CREATE_CHALLENGE_OBJECTIVE), m_first(first), m_second(second), m_count(count)
    {
    }

    const char* m_first;
    const char* m_second;
    const char* m_count; // the formatted count
};
