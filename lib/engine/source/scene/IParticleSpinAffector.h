#pragma once
// Gives every particle an angle that turns a full circle once per spin
// period, the period shortened by a random percentage drawn at birth.

#include "scene/IParticleAffector.h"

namespace engine {
namespace scene {

class IParticleSpinAffector : public IParticleAffector
{
public:
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SPIN; }

    // Milliseconds per turn, truncated; 0 keeps every angle at 0.
    virtual void setSpinTime(f32 ms) = 0;
    // Percent, clamped to 0..100.
    virtual void setVariation(f32 variation) = 0;
    virtual f32 getSpinTime() const = 0;
    virtual f32 getVariation() const = 0;
};

} // namespace scene
} // namespace engine
