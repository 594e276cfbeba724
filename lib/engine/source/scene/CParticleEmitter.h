#pragma once
// What the engine's emitters share: the rate, colour, life and direction
// parameters, the emission clock and the particle batch handed out. A kind
// of emitter adds where particles are born.

#include "core/array.h"
#include "scene/IParticleEmitter.h"

namespace engine {
namespace scene {

class CParticleEmitter : public IParticleEmitter
{
public:
    s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) override;

    void setDirection(const core::vector3df& direction) override { m_direction = direction; }
    void setMinParticlesPerSecond(u32 count) override { m_minParticlesPerSecond = count; }
    void setMaxParticlesPerSecond(u32 count) override { m_maxParticlesPerSecond = count; }
    void setMinStartColor(const video::SColor& color) override { m_minStartColor = color; }
    void setMaxStartColor(const video::SColor& color) override { m_maxStartColor = color; }
    void setMinLifeTime(u32 ms) override { m_minLifeTime = ms; }
    void setMaxLifeTime(u32 ms) override { m_maxLifeTime = ms; }
    void setMaxAngleDegrees(s32 degrees) override { m_maxAngleDegrees = degrees; }

    const core::vector3df& getDirection() const override { return m_direction; }
    u32 getMinParticlesPerSecond() const override { return m_minParticlesPerSecond; }
    u32 getMaxParticlesPerSecond() const override { return m_maxParticlesPerSecond; }
    const video::SColor& getMinStartColor() const override { return m_minStartColor; }
    const video::SColor& getMaxStartColor() const override { return m_maxStartColor; }
    u32 getMinLifeTime() const override { return m_minLifeTime; }
    u32 getMaxLifeTime() const override { return m_maxLifeTime; }
    s32 getMaxAngleDegrees() const override { return m_maxAngleDegrees; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    using IParticleEmitter::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = nullptr) override;

    // The most particles one call hands out: what a particle system can hold.
    static constexpr u32 MaxParticlesPerCall = 16250;

protected:
    CParticleEmitter(const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                     const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 minLifeTime,
                     u32 maxLifeTime, s32 maxAngleDegrees);

    // Where a new particle is born, in the emitter's space.
    virtual core::vector3df birthPosition() = 0;
    // The kind's own keys, written before the shared ones and read by name.
    virtual void serializeShape(io::IAttributes* out) const { (void)out; }
    virtual void deserializeShape(io::IAttributes* in) { (void)in; }

private:
    u32 dueParticles(u32 timeSinceLastCall);
    void initParticle(SParticle& particle, u32 now);

    core::vector3df m_direction;
    u32 m_minParticlesPerSecond;
    u32 m_maxParticlesPerSecond;
    video::SColor m_minStartColor;
    video::SColor m_maxStartColor;
    u32 m_minLifeTime;
    u32 m_maxLifeTime;
    s32 m_maxAngleDegrees;
    // Milliseconds of emission not yet turned into particles.
    f32 m_pendingTime = 0.0f;
    core::array<SParticle> m_batch;
};

} // namespace scene
} // namespace engine
