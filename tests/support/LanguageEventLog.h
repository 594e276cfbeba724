#pragma once
// Records the language index of each language event of one kind
// (EvSetLanguageInGame or EvSetLanguageMainMenu) it receives.

#include "EventManager/Events/EvLanguageChange.h"
#include "EventManager/IEventReceiver.h"

#include <vector>

namespace testsupport {

template <class Event>
class LanguageEventLog : public IEventReceiver
{
public:
    void onEvent(const IEvent* event, const EventManager*) override
    {
        languages.push_back(static_cast<const Event*>(event)->m_language);
    }

    std::vector<int> languages;
};

} // namespace testsupport
