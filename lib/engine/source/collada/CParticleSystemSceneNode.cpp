/*
 * Keeps a particle emitter's materials and force links without simulating anything. The
 * constructor enters the node in the root's list; prepareMaterial then turns MaterialRecords into
 * shared materials, and attach looks up the named forces and binds them to this node.
 * MaterialRecords must be filled before prepareMaterial, and the force nodes must be in the scene
 * before attach.
 */
#include "CParticleSystemSceneNode.h"

#include "CForceSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/IRootSceneNode.h"

#include <cstring>

namespace engine {
namespace collada {

namespace {

// The blended types the particle renderer draws with vertex alpha.
video::E_MATERIAL_TYPE particleType(video::E_MATERIAL_TYPE type)
{
    // Types not listed, such as solid or additive, pass through unchanged.
    switch (type) {
    case video::EMT_TRANSPARENT_ALPHA_CHANNEL:
    case video::EMT_TRANSPARENT_VERTEX_ALPHA:
    case video::EMT_TRANSPARENT_REFLECTION_2_LAYER:
    case video::EMT_2D_ALPHA:
        return video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;
    default:
        return type;
    }
}

} // namespace

CParticleSystemSceneNode::CParticleSystemSceneNode(const CColladaDatabase& database, SEmitter& emitter,
                                                   res::vector<String>* forceReferences, IRootSceneNode* root)
    : ISceneNode(-1), IObject(database), EmitterRecord(&emitter), ForceReferences(forceReferences), Root(root)
{
    setId(emitter.id.c_str());
    if (root)
        root->ParticleSystems.push_back(this);
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    for (u32 i = 0; i < Materials.size(); ++i)
        Materials[i]->drop();
}

void CParticleSystemSceneNode::prepareMaterial()
{
    // The references of an earlier call are given back first, so the method can be called again.
    // Without a root the list then stays empty.
    for (u32 i = 0; i < Materials.size(); ++i)
        Materials[i]->drop();
    Materials.set_used(0);
    if (!Root)
        return;
    Materials.reallocate(MaterialRecords.size());
    for (u32 i = 0; i < MaterialRecords.size(); ++i) {
        const c8* id = MaterialRecords[i]->id.c_str();
        CMaterial* material = nullptr;
        for (CMaterial* listed : Root->Materials)
            if (listed && std::strcmp(listed->getId(), id) == 0) {
                material = listed;
                break;
            }
        if (!material) {
            material = m_database.constructMaterial(id, Root);
            // A record whose material can't be made is skipped, so later materials move down and
            // an index here need not match MaterialRecords.
            if (!material)
                continue;
            // Listed in the root so that later lookups of this id share it.
            Root->Materials.push_back(material);
        }
        material->followImage();
        // The material is shared, so the changed type applies wherever else it is used.
        material->Material.setMaterialType(particleType(material->Material.getMaterialType()));
        // This reference is the node's own, given back by the destructor or the next
        // prepareMaterial.
        material->grab();
        Materials.push_back(material);
    }
}

video::SMaterial& CParticleSystemSceneNode::getMaterial(u32 index)
{
    if (index >= Materials.size())
        return ISceneNode::getMaterial(index);
    // Refreshes the texture on each request, so the caller gets the image's current one.
    Materials[index]->followImage();
    return Materials[index]->Material;
}

void CParticleSystemSceneNode::attach(scene::ISceneNode* sceneRoot)
{
    const u32 count = ForceReferences ? u32(ForceReferences->count) : 0;
    // Entries are set to null and stay so; the link itself is made through bind.
    Forces.set_used(count);
    for (u32 i = 0; i < count; ++i) {
        Forces[i] = nullptr;
        const c8* reference = (*ForceReferences)[s32(i)].c_str();
        // The first character is skipped as a reference mark: #wind looks up wind. An empty
        // reference finds nothing, which also keeps reference + 1 within the string.
        scene::ISceneNode* named = *reference ? sceneRoot->getSceneNodeFromUID(reference + 1) : nullptr;
        if (!named)
            continue;
        // The reference names the parent node, so the forces are sought among its direct children
        // only.
        for (scene::ISceneNode* child : named->getChildren())
            if (u32(child->getType()) == ESNT_COLLADA_FORCE)
                if (auto* force = dynamic_cast<particle_system::CForceSceneNode*>(child))
                    force->bind(this);
    }
}

} // namespace collada
} // namespace engine
