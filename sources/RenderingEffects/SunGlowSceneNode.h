#pragma once
// The glow around the sun: a white additive billboard that stands at the
// place of the sky's sun, drawn in the transparent pass on layer -1000
// (after every transparent entry of a higher layer) without depth test, so
// nothing in front of it hides it.

#include "scene/CBillboardSceneNode.h"

class SunGlowSceneNode : public engine::scene::CBillboardSceneNode
{
public:
    static constexpr engine::s32 RENDERING_LAYER = -1000;

    // At the origin until first animated; texture may be null.
    SunGlowSceneNode(engine::s32 id, engine::video::ITexture* texture, const engine::core::vector3df& sunPosition,
                     const engine::core::dimension2df& size);

    // With an active camera: back to the sun, then the node's animators and
    // children. Without one nothing moves.
    void OnAnimate(engine::u32 timeMs) override;

private:
    engine::core::vector3df m_sunPosition;
};
