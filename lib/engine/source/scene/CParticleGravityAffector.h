#pragma once
// The engine's gravity affector: a particle's velocity moves linearly from
// its velocity at birth to the gravity vector over timeForceLost
// milliseconds, and stays at the gravity vector after that.

#include "scene/IParticleGravityAffector.h"

namespace engine {
namespace scene {

class CParticleGravityAffector : public IParticleGravityAffector
{
public:
    CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost);

    void affect(u32 now, SParticle* particles, u32 count) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    using IParticleAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = nullptr) override;

    void setGravity(const core::vector3df& gravity) override { m_gravity = gravity; }
    const core::vector3df& getGravity() const override { return m_gravity; }
    void setTimeForceLost(u32 ms) override { m_timeForceLost = ms; }
    u32 getTimeForceLost() const override { return m_timeForceLost; }

private:
    core::vector3df m_gravity;
    u32 m_timeForceLost;
};

} // namespace scene
} // namespace engine
