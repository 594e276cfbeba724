#pragma once
// A scene node that owns one emitter and an ordered list of affectors and
// draws its live particles as one batch of quads with one material.

#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "scene/IParticleAffector.h"
#include "scene/IParticleEmitter.h"
#include "scene/ISceneNode.h"

namespace engine {
namespace scene {

class IParticleFadeOutAffector;
class IParticleGravityAffector;
class IParticleSizeAffector;
class IParticleSpinAffector;

class IParticleSystemSceneNode : public ISceneNode
{
public:
    using ISceneNode::ISceneNode;

    virtual void setParticleSize(const core::dimension2df& size) = 0;
    // True: particles live in world space; false: in the node's space.
    virtual void setParticlesAreGlobal(bool global) = 0;
    virtual IParticleEmitter* getEmitter() = 0;
    // Takes a reference to the new emitter (null allowed).
    virtual void setEmitter(IParticleEmitter* emitter) = 0;
    // Takes a reference; the same affector may be added twice.
    virtual void addAffector(IParticleAffector* affector) = 0;
    virtual void removeAllAffectors() = 0;

    // The creators hand out one reference owned by the caller and leave the
    // node unchanged.
    virtual IParticleEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                               u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                               const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                               u32 minLifeTime, u32 maxLifeTime, s32 maxAngleDegrees) = 0;
    virtual IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                                 u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                 const video::SColor& maxStartColor, u32 minLifeTime, u32 maxLifeTime,
                                                 s32 maxAngleDegrees) = 0;
    virtual IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                    u32 timeNeededToFadeOut) = 0;
    virtual IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) = 0;
    virtual IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                      u32 fadeForTime) = 0;
    virtual IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation) = 0;

    virtual u32 getNumberOfParticles() const = 0;
    virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) = 0;
    // 1 draws the colours as the affectors leave them; lower values pull the
    // drawn colours towards the fade-out affector's target colour.
    virtual void setTransparency(f32 transparency) = 0;
};

} // namespace scene
} // namespace engine
