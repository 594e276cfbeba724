/*
 * Keeps the sky around the viewer by doing the work at registration: the node moves to the camera,
 * then files one entry, which render draws when its pass comes.
 */
#include "RenderingEffects/ComplexSkyBoxSceneNode.h"

#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"

using namespace engine;

namespace {

// The render data of the one entry: buffer 0.
void* const kFirstBuffer = reinterpret_cast<void*>(1);

scene::ICameraSceneNode* activeCamera(scene::ISceneManager* manager)
{
    return manager ? manager->getActiveCamera() : nullptr;
}

} // namespace

ComplexSkyBoxSceneNode::ComplexSkyBoxSceneNode(scene::IColladaMesh* mesh, collada::IRootSceneNode* root,
                                               collada::SNode* record, s32 id, const core::vector3df& position,
                                               const core::quaternion& rotation, const core::vector3df& scale)
    : CColladaMeshSceneNode(mesh, root, record, id, position, rotation, scale)
{
    setAutomaticCulling(scene::EAC_OFF);
}

void ComplexSkyBoxSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || !m_sceneManager)
        return;
    refreshMaterialCache();
    if (scene::ICameraSceneNode* camera = activeCamera(m_sceneManager)) {
        // The position is set and made absolute before the entry is filed, so the sky is drawn
        // around this frame's camera and not where the last frame left it.
        setPosition(camera->getAbsolutePosition());
        updateAbsolutePosition(false);
    }
    // The material and the render data both mean buffer 0, so they have to change together.
    m_sceneManager->registerNodeForRendering(this, materialOf(0, getMeshBuffer(0)), kFirstBuffer, scene::ESNRP_SKY_BOX,
                                             nullptr, scene::NODE_OWN_RENDERING_LAYER);
    // Calls the basic node's version and skips CColladaMeshSceneNode's, so the mesh class files no
    // entries of its own.
    ISceneNode::OnRegisterSceneNode();
}

void ComplexSkyBoxSceneNode::render(void* data)
{
    if (activeCamera(m_sceneManager))
        CColladaMeshSceneNode::render(data);
}
