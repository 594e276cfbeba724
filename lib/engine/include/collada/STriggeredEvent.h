#pragma once
// A timed event of a scene file as it reaches the animators' events
// callback: the event's text and how far the timeline had already moved
// past the event's key when it fired.

#include "EngineTypes.h"

namespace engine {
namespace collada {

struct STriggeredEvent
{
    // Milliseconds from the event's key time to the timeline position at
    // which it fired.
    s32 TimeSinceEvent;
    // The event's text in the scene file.
    const c8* EventName;
};

using EventsCallbackFunction = void (*)(const STriggeredEvent& event, void* userData);

// The animators' callback until the game sets its own: logs that the event
// was not handled, then its text, at information level.
void FxEchoNotHandledEvents(const STriggeredEvent& event, void* userData);

} // namespace collada
} // namespace engine
