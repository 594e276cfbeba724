/*
 * Carries one value and four pointers to the caller's arrays. Nothing is copied and no lengths are
 * included, so receivers must know the sizes and the arrays must outlive their reading.
 */
#pragma once
// The challenge list, read from the skater's challenge state.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvShowChallenge : public IEvent
{
public:
    EvShowChallenge(int value, const int* firstValues, const int* secondValues, const bool* flags,
                    const int* thirdValues)
        : IEvent(EV_SHOW_CHALLENGE), m_value(value), m_firstValues(firstValues), m_secondValues(secondValues),
          m_flags(flags), m_thirdValues(thirdValues)
    {
    }

    int m_value;
    const int* m_firstValues;
    const int* m_secondValues;
    const bool* m_flags;
    const int* m_thirdValues;
};
