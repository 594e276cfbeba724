#pragma once
// The node of a scene file's particle force (gravity, wind, deflector). It
// holds its record only: particles are not simulated, so binding it to a
// particle system changes nothing.

#include "collada/IObject.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNode.h"

namespace engine {
namespace collada {

class CParticleSystemSceneNode;

enum : u32
{
    ESNT_COLLADA_FORCE = scene::makeNodeTypeCode('d', 'a', 'e', 'f')
};

namespace particle_system {

class CForceSceneNode : public scene::ISceneNode, public IObject
{
public:
    CForceSceneNode(const CColladaDatabase& database, SForce& force)
        : ISceneNode(-1), IObject(database), ForceRecord(&force)
    {
    }

    virtual void bind(CParticleSystemSceneNode* system) { (void)system; }

    void render(void*) override { }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESCENE_NODE_TYPE(ESNT_COLLADA_FORCE); }

    SForce* ForceRecord;

private:
    core::aabbox3df m_box{ -1, -1, -1, 1, 1, 1 };
};

} // namespace particle_system
} // namespace collada
} // namespace engine
