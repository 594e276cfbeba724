#pragma once
// Bends every particle's velocity from its velocity at birth to a gravity
// vector over a given time.

#include "scene/IParticleAffector.h"

namespace engine {
namespace scene {

class IParticleGravityAffector : public IParticleAffector
{
public:
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_GRAVITY; }

    virtual void setGravity(const core::vector3df& gravity) = 0;
    virtual const core::vector3df& getGravity() const = 0;
    virtual void setTimeForceLost(u32 ms) = 0;
    virtual u32 getTimeForceLost() const = 0;
};

} // namespace scene
} // namespace engine
