#pragma once
// Whatever takes events: the game's receiver, cameras, animators.

#include "SEvent.h"

namespace engine {

class IEventReceiver
{
public:
    virtual ~IEventReceiver() = default;
    // True when the event was taken and should go no further.
    virtual bool OnEvent(const SEvent& event) = 0;
};

} // namespace engine
