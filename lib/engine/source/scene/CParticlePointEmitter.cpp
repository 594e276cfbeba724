/*
 * Passes the emission settings straight to the shared emitter base, which does the timing and the
 * filling of particles; a point needs no settings of its own.
 */
#include "scene/CParticlePointEmitter.h"

namespace engine {
namespace scene {

CParticlePointEmitter::CParticlePointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                             u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                             const video::SColor& maxStartColor, u32 minLifeTime, u32 maxLifeTime,
                                             s32 maxAngleDegrees)
    : CParticleEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                       minLifeTime, maxLifeTime, maxAngleDegrees)
{
}

} // namespace scene
} // namespace engine
