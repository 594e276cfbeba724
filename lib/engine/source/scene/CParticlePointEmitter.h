/*
 * Declares an emitter whose birth position is the zero vector; the shared base supplies rate,
 * direction, colour and life time.
 */
#pragma once
// Emits every particle at the system's origin.

#include "scene/CParticleEmitter.h"

namespace engine {
namespace scene {

class CParticlePointEmitter : public CParticleEmitter
{
public:
    CParticlePointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                          const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 minLifeTime,
                          u32 maxLifeTime, s32 maxAngleDegrees);

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_POINT; }

protected:
    // The node moves this point to its own position when particles are global.
    core::vector3df birthPosition() override { return core::vector3df(); }
};

} // namespace scene
} // namespace engine
