/*
 * Attaches to the trick events in frameDone rather than on construction, so nothing is heard
 * before the first call; the bus then hands each event to onEvent, which prints one line.
 */
#include "TrickLog.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvTrickDone.h"
#include "Text/StringMgr.h"

namespace {

// Attaching and detaching share this list; an id added here without its own case in onEvent would
// print as a bail.
const int kEvents[] = { EV_TRICK_DONE, EV_TRICK_COMPLETED, EV_TRICK_BAIL };

} // namespace

TrickLog::~TrickLog()
{
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        for (int id : kEvents)
            bus->_detach(id, this);
}

void TrickLog::frameDone()
{
    // Refused while attached.
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        for (int id : kEvents)
            bus->_attach(id, this);
}

void TrickLog::onEvent(const IEvent* event, const EventManager*)
{
    switch (event->getEventID()) {
    case EV_TRICK_DONE: {
        // The cast is unchecked and relies on the event id alone.
        const auto& trick = static_cast<const EvTrickDone&>(*event);
        const StringMgr* strings = StringMgr::Get();
        Logs::infof("trick %s %d", strings ? strings->GetString(trick.m_trickTextId) : "?", trick.m_points);
        break;
    }
    case EV_TRICK_COMPLETED:
        Logs::infof("landed");
        break;
    default:
        Logs::infof("bail");
        break;
    }
}
