#pragma once
// Shows a skinned or modular skinned mesh. Skinned vertices are already in
// world space, so buffers are drawn under the identity; with skinning off
// (and no run-time memory held) the source is drawn under the node's
// transform, after the skin's bind shape. The mesh's box is in world space
// too, and is what culling tests. Registration and materials are the mesh
// node's.

#include "scene/CColladaMeshSceneNode.h"

namespace engine {
namespace scene {
class CColladaSkinnedMesh;
class IColladaSkinnedMesh;
} // namespace scene
namespace collada {

class CSkinnedMeshSceneNode : public scene::CColladaMeshSceneNode
{
public:
    // Culled by its box (frustum_box).
    CSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, SNode* record, s32 id,
                          const core::vector3df& position = core::vector3df(),
                          const core::quaternion& rotation = core::quaternion(),
                          const core::vector3df& scale = core::vector3df(1.0f));

    void render(void* data) override;
    // The mesh's box, in world space.
    const core::aabbox3df& getTransformedBoundingBox() const override { return getBoundingBox(); }
    scene::ESCENE_NODE_TYPE getType() const override;

protected:
    // Null for a mesh that is not skinned, or not of the skin kind whose
    // bind shape places its unskinned source.
    scene::IColladaSkinnedMesh* m_skinned;
    const scene::CColladaSkinnedMesh* m_skin;
};

} // namespace collada
} // namespace engine
