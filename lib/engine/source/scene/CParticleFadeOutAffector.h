#pragma once
// The engine's fade-out affector: over the last fadeOutTime milliseconds of
// a particle's life its colour moves linearly from its colour at birth to
// the target colour.

#include "scene/IParticleFadeOutAffector.h"

namespace engine {
namespace scene {

class CParticleFadeOutAffector : public IParticleFadeOutAffector
{
public:
    CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime);

    void affect(u32 now, SParticle* particles, u32 count) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    using IParticleAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = nullptr) override;

    void setTargetColor(const video::SColor& color) override { m_targetColor = color; }
    const video::SColor& getTargetColor() const override { return m_targetColor; }
    void setFadeOutTime(u32 ms) override { m_fadeOutTime = ms; }
    u32 getFadeOutTime() const override { return m_fadeOutTime; }

private:
    video::SColor m_targetColor;
    u32 m_fadeOutTime;
};

} // namespace scene
} // namespace engine
