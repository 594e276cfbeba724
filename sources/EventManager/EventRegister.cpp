/*
 * Guards both table accesses with InRange, so characters 0 to 254 are accepted.
 */
#include "EventManager/EventRegister.h"

bool EventRegister::IsPressed(int character) const
{
    return InRange(character) && m_pressed[character];
}

void EventRegister::SetPressed(int character, bool pressed)
{
    if (InRange(character))
        m_pressed[character] = pressed;
}
