/*
 * Declares an affector that turns particles at a steady rate, each with its own variation.
 */
#pragma once
// The engine's spin affector.

#include "scene/IParticleSpinAffector.h"

namespace engine {
namespace scene {

class CParticleSpinAffector : public IParticleSpinAffector
{
public:
    // A spin time of 0 stands for 1000 milliseconds.
    CParticleSpinAffector(u32 spinTime, f32 variation);

    void affect(u32 now, SParticle* particles, u32 count) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    using IParticleAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = nullptr) override;

    void setSpinTime(f32 ms) override;
    void setVariation(f32 variation) override;
    f32 getSpinTime() const override { return f32(m_spinTime); }
    f32 getVariation() const override { return m_variation; }

private:
    // Held in whole milliseconds, although it is set and read back as f32.
    u32 m_spinTime;
    // Percentage, clamped to 0 to 100 by setVariation, which the constructor calls too.
    f32 m_variation = 0.0f;
};

} // namespace scene
} // namespace engine
