#pragma once
// Shows a modular skinned mesh like any skinned mesh, and offers the choice
// of modules as attributes: one enumeration per category, named after it,
// whose literals are the category's module names and "not used (-1)".
// Reading the attributes back chooses the modules they name (none for any
// other text) and renews the node's materials after each category.

#include "CSkinnedMeshSceneNode.h"

namespace engine {
namespace scene {
class CColladaModularSkinnedMesh;
}
namespace collada {

class CModularSkinnedMeshSceneNode : public CSkinnedMeshSceneNode
{
public:
    CModularSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, SNode* record, s32 id,
                                 const core::vector3df& position = core::vector3df(),
                                 const core::quaternion& rotation = core::quaternion(),
                                 const core::vector3df& scale = core::vector3df(1.0f));

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
    scene::ESCENE_NODE_TYPE getType() const override;

private:
    // Null for a mesh of another kind.
    scene::CColladaModularSkinnedMesh* m_modular;
};

} // namespace collada
} // namespace engine
