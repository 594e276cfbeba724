/*
 * Writes the module chosen in each category of a modular mesh as an enumeration attribute, and
 * reads such attributes back into module choices. Both directions let the base class handle its
 * attributes first and then walk the categories in the same order, using the category name as the
 * key. With a mesh of another kind, only the base class part runs.
 */
#include "CModularSkinnedMeshSceneNode.h"

#include "CColladaModularSkinnedMesh.h"
#include "CSceneNode.h"
#include "io/IAttributes.h"

namespace engine {
namespace collada {

namespace {

// Literal offered after the module names to stand for an empty category.
const c8* const NoModule = "not used (-1)";

} // namespace

CModularSkinnedMeshSceneNode::CModularSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root,
                                                           SNode* record, s32 id, const core::vector3df& position,
                                                           const core::quaternion& rotation,
                                                           const core::vector3df& scale)
    : CSkinnedMeshSceneNode(mesh, root, record, id, position, rotation, scale),
      m_modular(dynamic_cast<scene::CColladaModularSkinnedMesh*>(mesh))
{
}

scene::ESCENE_NODE_TYPE CModularSkinnedMeshSceneNode::getType() const
{
    return scene::ESCENE_NODE_TYPE(ESNT_COLLADA_MODULAR_SKIN);
}

void CModularSkinnedMeshSceneNode::serializeAttributes(io::IAttributes* out,
                                                       io::SAttributeReadWriteOptions* options) const
{
    CSkinnedMeshSceneNode::serializeAttributes(out, options);
    if (!m_modular || !out)
        return;
    core::array<const c8*> literals;
    for (u32 c = 0; c < m_modular->getCategoryCount(); ++c) {
        // The array is reused, so the previous category's names must be removed first.
        literals.set_used(0);
        for (u32 m = 0; m < m_modular->getCategoryModuleCount(c); ++m)
            literals.push_back(m_modular->getModuleName(c, m));
        literals.push_back(NoModule);
        // The null ends the list for addEnum, which is given no count. A category with modules a
        // and b passes a, b, the no-module text and null.
        literals.push_back(nullptr);
        out->addEnum(m_modular->getCategoryName(c), m_modular->getCurrentModuleId(c), literals.const_pointer());
    }
}

// A module is looked up by name within its own category, so names shared
// between categories choose the right one.
void CModularSkinnedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    CSkinnedMeshSceneNode::deserializeAttributes(in, options);
    if (!m_modular || !in)
        return;
    for (u32 c = 0; c < m_modular->getCategoryCount(); ++c) {
        const c8* name = in->getAttributeAsEnumeration(m_modular->getCategoryName(c));
        // The name is turned into an id within category c before the choice is made.
        m_modular->setCategoryModule(s32(c), m_modular->getModuleId(c, name));
        // Another module can bring other materials, so the node's list is renewed after the
        // choice, not before it.
        prepareMaterial();
    }
}

} // namespace collada
} // namespace engine
