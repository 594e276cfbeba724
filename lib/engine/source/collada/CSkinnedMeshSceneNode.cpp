/*
 * Draws a skinned mesh under the world transform that fits the space its vertices are in at that
 * moment. The constructor looks up the mesh's skinned interfaces once, and render chooses by them
 * and by the mesh's buffer state.
 */
#include "CSkinnedMeshSceneNode.h"

#include "CColladaSkinnedMesh.h"
#include "CSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace engine {
namespace collada {

CSkinnedMeshSceneNode::CSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, SNode* record, s32 id,
                                             const core::vector3df& position, const core::quaternion& rotation,
                                             const core::vector3df& scale)
    : CColladaMeshSceneNode(mesh, root, record, id, position, rotation, scale),
      m_skinned(dynamic_cast<scene::IColladaSkinnedMesh*>(mesh)),
      m_skin(dynamic_cast<scene::CColladaSkinnedMesh*>(mesh))
{
    setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

scene::ESCENE_NODE_TYPE CSkinnedMeshSceneNode::getType() const
{
    // CStillBlocks groups only plain nodes and ESNT_COLLADA_MESH, so a subtree holding this type
    // is walked whatever the view.
    return scene::ESCENE_NODE_TYPE(ESNT_COLLADA_SKIN);
}

void CSkinnedMeshSceneNode::render(void* data)
{
    video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
    if (!driver || !m_mesh)
        return;
    // A mesh without the skinned interface counts as skinning, and so is drawn under the identity.
    const bool skinning = !m_skinned || m_skinned->isSkinningEnabled();
    if (skinning || m_mesh->ProcessBufferInUse)
        driver->setTransform(video::ETS_WORLD, core::matrix4());
    else if (m_skin && !m_skin->isBindShapeIdentity())
        driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation() * m_skin->getBindShapeMatrix());
    else
        driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
    drawBuffer(driver, data, skinning && !m_mesh->ProcessBufferInUse);
}

} // namespace collada
} // namespace engine
