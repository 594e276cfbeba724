#pragma once
// The timed events of one scene file as an animator fires them: the file's
// event table (not owned: it lives in the loaded file, which the animator's
// database keeps loaded) with the callback and user data copied from the
// animator when the manager was made. Key times are ascending; every key
// holds a list of event texts.

#include "IReferenceCounted.h"
#include "collada/ColladaRecords.h"
#include "collada/STriggeredEvent.h"

namespace engine {
namespace collada {

class CEventsManager : public virtual IReferenceCounted
{
public:
    CEventsManager(SEventTable* events, EventsCallbackFunction callback, void* userData)
        : Events(events), EventsCallback(callback), EventsUserData(userData)
    {
    }

    // Calls back, in key order and each key's texts in list order, every
    // event whose key time lies in [from, to], with TimeSinceEvent =
    // reference - the key time. The table and the callback are read again
    // for every call, so a callback may change them; once its owner has
    // released the manager it fires no more.
    void fire(s32 from, s32 to, s64 reference);

    SEventTable* Events;
    EventsCallbackFunction EventsCallback;
    void* EventsUserData;
};

} // namespace collada
} // namespace engine
