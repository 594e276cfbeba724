/*
 * Shows the sun's glow as a billboard whose look is fixed at construction and whose place is set
 * anew on each animated frame.
 */
#include "RenderingEffects/SunGlowSceneNode.h"

#include "scene/ISceneManager.h"

using namespace engine;

SunGlowSceneNode::SunGlowSceneNode(s32 id, video::ITexture* texture, const core::vector3df& sunPosition,
                                   const core::dimension2df& size)
    : CBillboardSceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), size), m_sunPosition(sunPosition)
{
    setMaterialTexture(0, texture);
    // Additive blending only brightens what is behind, so black parts of the texture do not show.
    setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
    for (video::E_MATERIAL_FLAG flag :
         { video::EMF_LIGHTING, video::EMF_ZBUFFER, video::EMF_ZWRITE_ENABLE, video::EMF_BACK_FACE_CULLING })
        setMaterialFlag(flag, false);
    setRenderingLayer(RENDERING_LAYER);
}

void SunGlowSceneNode::OnAnimate(u32 timeMs)
{
    if (!m_sceneManager || !m_sceneManager->getActiveCamera())
        return;
    // Set before the base call, so that animators start from the sun each frame and their offsets
    // do not add up.
    setPosition(m_sunPosition);
    ISceneNode::OnAnimate(timeMs);
}
