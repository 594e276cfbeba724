#pragma once
// Fades every particle's colour towards a target colour over the last
// milliseconds of its life.

#include "scene/IParticleAffector.h"
#include "video/SColor.h"

namespace engine {
namespace scene {

class IParticleFadeOutAffector : public IParticleAffector
{
public:
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_FADE_OUT; }

    virtual void setTargetColor(const video::SColor& color) = 0;
    virtual const video::SColor& getTargetColor() const = 0;
    virtual void setFadeOutTime(u32 ms) = 0;
    virtual u32 getFadeOutTime() const = 0;
};

} // namespace scene
} // namespace engine
