/*
 * Declares the emitter that adds a box to the shared emission code; replacing the box affects only
 * particles born later.
 */
#pragma once
// Emits particles at random points of a box.

#include "core/aabbox3d.h"
#include "scene/CParticleEmitter.h"

namespace engine {
namespace scene {

class CParticleBoxEmitter : public CParticleEmitter
{
public:
    CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction, u32 minParticlesPerSecond,
                        u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                        const video::SColor& maxStartColor, u32 minLifeTime, u32 maxLifeTime, s32 maxAngleDegrees);

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_BOX; }

    void setBox(const core::aabbox3df& box) { m_box = box; }
    const core::aabbox3df& getBox() const { return m_box; }

protected:
    core::vector3df birthPosition() override;
    void serializeShape(io::IAttributes* out) const override;
    void deserializeShape(io::IAttributes* in) override;

private:
    // Lies in the emitter's space; the particle system node transforms a birth point into world
    // space when its particles are global.
    core::aabbox3df m_box;
};

} // namespace scene
} // namespace engine
