#pragma once
// A dialog box, with a text id or a text.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvShowDialog : public IEvent
{
public:
    EvShowDialog(int textId, int image, const char* text)
        : IEvent(EV_SHOW_DIALOG), m_textId(textId), m_image(image), m_text(text)
    {
    }

    int m_textId; // -1 when a text is given
    int m_image;
    const char* m_text; // null: use the text id
};
