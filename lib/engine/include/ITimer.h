#pragma once
// The engine clock as an object handed out by the device.

#include "IReferenceCounted.h"

namespace engine {

class ITimer : public virtual IReferenceCounted
{
public:
    virtual u32 getRealTime() const = 0;
    virtual u32 getTime() const = 0;
    virtual void setTime(u32 time) = 0;
    virtual void stop() = 0;
    virtual void start() = 0;
    virtual void setSpeed(f32 speed) = 0;
    virtual f32 getSpeed() const = 0;
    virtual bool isStopped() const = 0;
    virtual void tick() = 0;
};

} // namespace engine
