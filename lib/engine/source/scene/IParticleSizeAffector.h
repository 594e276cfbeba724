#pragma once
// Gives every particle a square size: a target size lowered by a random
// percentage drawn at birth, grown from zero after birth and shrunk to zero
// before death.

#include "scene/IParticleAffector.h"

namespace engine {
namespace scene {

class IParticleSizeAffector : public IParticleAffector
{
public:
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SIZE; }

    virtual void setTargetSize(f32 size) = 0;
    // Percent, clamped to 0..100.
    virtual void setVariation(f32 variation) = 0;
    virtual void setGrowForTime(f32 ms) = 0;
    virtual void setFadeForTime(f32 ms) = 0;
    virtual f32 getTargetSize() const = 0;
    virtual f32 getVariation() const = 0;
    virtual f32 getGrowForTime() const = 0;
    virtual f32 getFadeForTime() const = 0;
};

} // namespace scene
} // namespace engine
