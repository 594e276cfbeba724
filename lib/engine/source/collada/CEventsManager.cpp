#include "collada/CEventsManager.h"

#include "os/Printer.h"

namespace engine {
namespace collada {

void FxEchoNotHandledEvents(const STriggeredEvent& event, void*)
{
    os::Printer::log("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback",
                     ELL_INFORMATION);
    os::Printer::log(event.EventName, ELL_INFORMATION);
}

namespace {

// The texts of key k while the table still has it, else null.
const res::vector<String>* textsOf(const SEventTable* events, s32 k)
{
    return events && k < events->keyCount ? &events->events.get()[k] : nullptr;
}

} // namespace

// Held while it fires: a callback may release it, after which it fires no
// more.
void CEventsManager::fire(s32 from, s32 to, s64 reference)
{
    grab();
    for (s32 k = 0; Events && k < Events->keyCount; ++k) {
        const s32 time = Events->keyTimes.get()[k];
        if (time < from)
            continue;
        if (time > to)
            break;
        const s32 since = s32(reference - time);
        for (s32 e = 0; EventsCallback && getReferenceCount() > 1; ++e) {
            const res::vector<String>* texts = textsOf(Events, k);
            if (!texts || e >= texts->count)
                break;
            EventsCallback(STriggeredEvent{ since, (*texts)[e].c_str() }, EventsUserData);
        }
    }
    drop();
}

} // namespace collada
} // namespace engine
