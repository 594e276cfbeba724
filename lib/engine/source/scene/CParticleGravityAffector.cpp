/*
 * Sets each particle's velocity by blending from its birth velocity to the gravity vector
 * according to age. The velocity is computed afresh in every step, replacing what earlier
 * affectors wrote; the node moves the particle afterwards.
 */
#include "scene/CParticleGravityAffector.h"

#include "io/IAttributes.h"

namespace engine {
namespace scene {

CParticleGravityAffector::CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost)
    : m_gravity(gravity), m_timeForceLost(timeForceLost)
{
}

void CParticleGravityAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!m_enabled)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& particle = particles[i];
        const u32 age = now - particle.startTime;
        // A time of 0 takes the first branch, so nothing is divided by 0; with 1000 ms, an age of
        // 250 gives 0.25.
        const f32 t = age >= m_timeForceLost ? 1.0f : f32(age) / f32(m_timeForceLost);
        particle.vector = particle.startVector + (m_gravity - particle.startVector) * t;
    }
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    out->addVector3d("Gravity", m_gravity);
    out->addFloat("TimeForceLost", f32(m_timeForceLost));
}

s32 CParticleGravityAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions* options)
{
    (void)options;
    // Entries are read strictly in the order written, and the returned index is the first one not
    // used.
    s32 i = startIndex;
    if (!isAt(in, i, "Gravity"))
        return i;
    m_gravity = in->getAttributeAsVector3dAt(u32(i++));
    if (!isAt(in, i, "TimeForceLost"))
        return i;
    m_timeForceLost = millisecondsFrom(in->getAttributeAsFloatAt(u32(i++)));
    return i;
}

} // namespace scene
} // namespace engine
