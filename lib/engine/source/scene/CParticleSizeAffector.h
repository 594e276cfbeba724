/*
 * Declares an affector that sizes particles by time: a growth phase, full size, then a fade phase.
 */
#pragma once
// The engine's size affector.

#include "scene/IParticleSizeAffector.h"

namespace engine {
namespace scene {

class CParticleSizeAffector : public IParticleSizeAffector
{
public:
    CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime);

    void affect(u32 now, SParticle* particles, u32 count) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    using IParticleAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = nullptr) override;

    void setTargetSize(f32 size) override { m_targetSize = size; }
    void setVariation(f32 variation) override;
    void setGrowForTime(f32 ms) override { m_growForTime = ms; }
    void setFadeForTime(f32 ms) override { m_fadeForTime = ms; }
    f32 getTargetSize() const override { return m_targetSize; }
    f32 getVariation() const override { return m_variation; }
    f32 getGrowForTime() const override { return m_growForTime; }
    f32 getFadeForTime() const override { return m_fadeForTime; }

private:
    // Reads the particle's stored variation, so affect must draw that before calling this in the
    // particle's first step.
    f32 sizeOf(const SParticle& particle, u32 now) const;

    f32 m_targetSize;
    // Percentage from 0 to 100, held to that range by setVariation, which the constructor calls
    // too.
    f32 m_variation = 0.0f;
    // Both times are milliseconds, and a value of 0 or less switches that phase off.
    f32 m_growForTime;
    f32 m_fadeForTime;
};

} // namespace scene
} // namespace engine
