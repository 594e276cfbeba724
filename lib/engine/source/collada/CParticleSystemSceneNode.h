#pragma once
// The node of a scene file's particle emitter. Particles are carried
// through, not simulated: the node keeps its emitter record, resolves its
// materials on request and links to its force nodes, and registers nothing,
// so it is never drawn.

#include "collada/IObject.h"
#include "core/array.h"
#include "scene/ISceneNode.h"
#include "scene/ESceneNodeTypes.h"

namespace engine {
namespace collada {

class CMaterial;
class IRootSceneNode;

enum : u32
{
    ESNT_COLLADA_PARTICLE_SYSTEM = scene::makeNodeTypeCode('d', 'a', 'e', 'p')
};

class CParticleSystemSceneNode : public scene::ISceneNode, public IObject
{
public:
    // Joins the root's list of particle systems.
    CParticleSystemSceneNode(const CColladaDatabase& database, SEmitter& emitter, res::vector<String>* forceReferences,
                             IRootSceneNode* root);
    ~CParticleSystemSceneNode() override;

    virtual void initParticleSystem() { }
    virtual u32 getParticleCount() const { return 0; }
    // The materials of MaterialRecords, shared through the root by id;
    // alpha-blended types become texture-and-vertex-alpha.
    virtual void prepareMaterial();
    // Binds the force children of every node the force references name,
    // looked up below sceneRoot.
    virtual void attach(scene::ISceneNode* sceneRoot);

    void OnRegisterSceneNode() override { }
    // Nothing registers the node, so there is nothing to draw.
    void render(void*) override { }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    const c8* getUID() const override { return getId(); }
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESCENE_NODE_TYPE(ESNT_COLLADA_PARTICLE_SYSTEM); }
    scene::ISceneNode* clone() override { return nullptr; }

    SEmitter* EmitterRecord;
    res::vector<String>* ForceReferences;
    IRootSceneNode* Root;
    // The file's materials bound to the emitter instance.
    core::array<SMaterial*> MaterialRecords;
    // One reference held on each.
    core::array<CMaterial*> Materials;
    // Sized by attach; particles are not simulated, so nothing is kept.
    core::array<scene::ISceneNode*> Forces;

private:
    core::aabbox3df m_box{ -1, -1, -1, 1, 1, 1 };
};

} // namespace collada
} // namespace engine
