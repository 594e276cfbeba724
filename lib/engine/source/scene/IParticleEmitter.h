#pragma once
// The source of a particle system's new particles.

#include "core/vector3d.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/EParticleTypes.h"
#include "scene/SParticle.h"

namespace engine {
namespace io {
class IAttributes;
}
namespace scene {

class IParticleEmitter : public io::IAttributeExchangingObject
{
public:
    // The particles born since the last call, timeSinceLastCall milliseconds
    // ago; out points at them (they stay the emitter's until the next call).
    virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) = 0;

    virtual void setDirection(const core::vector3df& direction) = 0;
    virtual void setMinParticlesPerSecond(u32 count) = 0;
    // 0 switches the emitter off.
    virtual void setMaxParticlesPerSecond(u32 count) = 0;
    virtual void setMinStartColor(const video::SColor& color) = 0;
    virtual void setMaxStartColor(const video::SColor& color) = 0;
    virtual void setMinLifeTime(u32 ms) = 0;
    virtual void setMaxLifeTime(u32 ms) = 0;
    virtual void setMaxAngleDegrees(s32 degrees) = 0;

    virtual const core::vector3df& getDirection() const = 0;
    virtual u32 getMinParticlesPerSecond() const = 0;
    virtual u32 getMaxParticlesPerSecond() const = 0;
    virtual const video::SColor& getMinStartColor() const = 0;
    virtual const video::SColor& getMaxStartColor() const = 0;
    virtual u32 getMinLifeTime() const = 0;
    virtual u32 getMaxLifeTime() const = 0;
    virtual s32 getMaxAngleDegrees() const = 0;

    using io::IAttributeExchangingObject::deserializeAttributes;
    // Reads the emitter's keys by name; returns the index of the last of
    // them in the store, or startIndex - 1 when it has none of them.
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = nullptr) = 0;

    virtual E_PARTICLE_EMITTER_TYPE getType() const = 0;
};

} // namespace scene
} // namespace engine
