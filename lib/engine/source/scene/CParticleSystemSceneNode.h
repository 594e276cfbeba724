#pragma once
// The engine's particle system. At every animation step (on the engine
// clock) it asks the emitter for new particles, hands the whole array to
// each affector, moves the particles and drops the dead ones; at render it
// builds one quad per particle and draws them all in one call.

#include "core/array.h"
#include "scene/CMeshBuffer.h"
#include "scene/IParticleSystemSceneNode.h"

namespace engine {
namespace scene {

class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
    // 4 vertices a particle, within 16-bit indices.
    static constexpr u32 MaxParticles = 16250;

    // rotation: Euler angles in radians. The default emitter is a box
    // emitter of 5 to 10 particles a second living 2 to 4 seconds.
    CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position = core::vector3df(),
                             const core::vector3df& rotation = core::vector3df(),
                             const core::vector3df& scale = core::vector3df(1.0f));
    ~CParticleSystemSceneNode() override;

    void setParticleSize(const core::dimension2df& size) override { m_particleSize = size; }
    void setParticlesAreGlobal(bool global) override { m_particlesAreGlobal = global; }
    IParticleEmitter* getEmitter() override { return m_emitter; }
    void setEmitter(IParticleEmitter* emitter) override;
    void addAffector(IParticleAffector* affector) override;
    void removeAllAffectors() override;

    IParticleEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                       u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                       const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                       u32 minLifeTime, u32 maxLifeTime, s32 maxAngleDegrees) override;
    IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                         u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                         const video::SColor& maxStartColor, u32 minLifeTime, u32 maxLifeTime,
                                         s32 maxAngleDegrees) override;
    IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                            u32 timeNeededToFadeOut) override;
    IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) override;
    IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime) override;
    IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation) override;

    u32 getNumberOfParticles() const override { return m_particles.size(); }
    void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) override { m_billboardType = type; }
    void setTransparency(f32 transparency) override { m_transparency = transparency; }

    // The node's walk, then one particle step at the engine clock's time
    // unless the clock is stopped.
    void OnAnimate(u32 timeMs) override;
    void OnRegisterSceneNode() override;
    // Writes the quads for the active camera; draws them unless data is null.
    void render(void* data) override;
    const core::aabbox3df& getBoundingBox() const override { return m_buffer->getBoundingBox(); }
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    // An unattached copy sharing the affectors, with a new emitter of the
    // same kind and no particles.
    ISceneNode* clone() override;

    // One step at engine-clock time now. The first step, and a step whose
    // time lies before the previous one, only records the time.
    void doParticleSystem(u32 now);

    const core::array<SParticle>& getParticles() const { return m_particles; }
    const CMeshBuffer<video::S3DVertex>& getBuffer() const { return *m_buffer; }

private:
    struct SQuadAxes;

    void emit(u32 now, u32 elapsed);
    void moveAndCompact(u32 now, u32 elapsed);
    void localizeBox();
    bool quadAxes(SQuadAxes& axes) const;
    void writeQuad(u32 index, const SParticle& particle, const SQuadAxes& axes, bool sized, bool spun,
                   const video::SColor* fadeColor);
    void reallocateBuffers();
    IParticleEmitter* copyEmitter(const IParticleEmitter& source);
    IParticleAffector* createAffectorOfType(s32 type);

    core::array<IParticleAffector*> m_affectors;
    IParticleEmitter* m_emitter = nullptr;
    core::array<SParticle> m_particles;
    core::dimension2df m_particleSize = core::dimension2df(5.0f, 5.0f);
    u32 m_lastEmitTime = 0;
    CMeshBuffer<video::S3DVertex>* m_buffer;
    E_PARTICLE_BILLBOARD_TYPE m_billboardType = EPBT_CAMERA_FACING;
    bool m_particlesAreGlobal = true;
    f32 m_transparency = 1.0f;
};

} // namespace scene
} // namespace engine
