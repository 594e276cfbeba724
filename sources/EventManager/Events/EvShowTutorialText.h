#pragma once
// A tutorial box; a text id below 1 gives an empty text, a null text uses its id.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvShowTutorialText : public IEvent
{
public:
    EvShowTutorialText(int boxId, int firstTextId, const char* firstText, int secondTextId, const char* secondText,
                       int value, bool firstFlag, bool secondFlag)
        : IEvent(EV_SHOW_TUTORIAL_TEXT), m_boxId(boxId), m_firstTextId(firstTextId), m_firstText(firstText),
          m_secondTextId(secondTextId), m_secondText(secondText), m_value(value), m_firstFlag(firstFlag),
          m_secondFlag(secondFlag)
    {
    }

    int m_boxId;
    int m_firstTextId;
    const char* m_firstText;
    int m_secondTextId;
    const char* m_secondText;
    int m_value;
    bool m_firstFlag;
    bool m_secondFlag;
};
