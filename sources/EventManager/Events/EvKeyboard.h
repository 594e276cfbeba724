#pragma once
// An engine key event.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvKeyboard : public IEvent
{
public:
    EvKeyboard(int character, int keyCode, bool pressed, bool wasPressed, bool shift, bool control, bool reserved)
        : IEvent(EV_KEYBOARD), m_character(character), m_keyCode(keyCode), m_pressed(pressed), m_wasPressed(wasPressed),
          m_shift(shift), m_control(control), m_reserved(reserved)
    {
    }

    int m_character;
    int m_keyCode;
    bool m_pressed;
    bool m_wasPressed; // the pressed state of this character's previous key event
    bool m_shift;
    bool m_control;
    bool m_reserved; // always false
};
