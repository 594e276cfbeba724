/*
 * Builds and draws a frame in two phases: nodes first file themselves into the pass lists through
 * registerNodeForRendering, then drawAll renders those lists in a fixed order. The camera
 * registers ahead of the walk because culling depends on its view. Counts gather in statics during
 * registration and are handed to endFrame before being zeroed.
 */
#include "Game/World/CCustomSceneManager.h"

#include "scene/ICameraSceneNode.h"

using namespace engine;
using engine::scene::ISceneNode;

s32 CCustomSceneManager::s_registrations = 0;
s32 CCustomSceneManager::s_refusals = 0;

bool CCustomSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* data,
                                                   scene::E_SCENE_NODE_RENDER_PASS pass,
                                                   const core::vector3df* position, s32 layer)
{
    if (m_cameraAlone && node != ActiveCamera)
        return false;
    ++s_registrations;
    if (fileForRendering(node, material, data, pass, position, layer))
        return true;
    ++s_refusals;
    return false;
}

void CCustomSceneManager::drawAll(ISceneNode* root)
{
    // A frame that does not begin leaves the counters alone, so what they hold goes into the next
    // frame that ends.
    if (!beginFrame())
        return;
    registerFrame(root);

    renderList(scene::ESNRP_CAMERA, CameraList);
    renderLights();
    renderSolid();
    renderList(scene::ESNRP_SKY_BOX, SkyBoxList);
    renderList(scene::ESNRP_SHADOW, ShadowNodeList);
    renderTransparent();

    endFrame(s_registrations, s_refusals);
    s_registrations = 0;
    s_refusals = 0;
}

void CCustomSceneManager::registerFrame(ISceneNode* root)
{
    ISceneNode* walked = root ? root : this;
    CamWorldPos = core::vector3df(0.0f, 0.0f, 0.0f);
    if (ActiveCamera) {
        // If the walk starts at a branch that does not hold the camera, the flag stays false and
        // the camera's subtree is filed here, as the walk will not reach it.
        m_cameraAlone = ActiveCamera->isSelfOrAncestor(walked);
        ActiveCamera->OnRegisterSceneNode();
        m_cameraAlone = false;
        CamWorldPos = ActiveCamera->getAbsolutePosition();
    }
    walked->OnRegisterSceneNode();
}

scene::ISceneManager* CCustomSceneManager::createNewSceneManager(bool cloneContent)
{
    return adoptNewManager(new CCustomSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment),
                           cloneContent);
}
