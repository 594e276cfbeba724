#pragma once
// The player chose a language (index 0 to 5), in game or in the main menu.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

template <int Id>
class EvLanguageChange : public IEvent
{
public:
    explicit EvLanguageChange(int language) : IEvent(Id), m_language(language) { }

    int m_language;
};

using EvSetLanguageInGame = EvLanguageChange<EV_SET_LANGUAGE_IN_GAME>;
using EvSetLanguageMainMenu = EvLanguageChange<EV_SET_LANGUAGE_MAIN_MENU>;
