#pragma once
// Something that turns the engine's absolute time into a position of its
// own: the animators read Time after each update.

#include "IReferenceCounted.h"

namespace engine {
namespace scene {

class ITimeController : public virtual IReferenceCounted
{
public:
    // Advances the position for the absolute time in milliseconds.
    virtual void update(s32 absoluteMs) { (void)absoluteMs; }
    ~ITimeController() override = default;

    // The current position in milliseconds.
    s32 Time = 0;
};

} // namespace scene
} // namespace engine
