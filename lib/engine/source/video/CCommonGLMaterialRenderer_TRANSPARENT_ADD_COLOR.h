#pragma once
// Type 13: layer 0 added to what is behind, weighted by its alpha.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return EVA_POSITION | EVA_COLOR | EVA_TEXCOORD0; }
};

} // namespace video
} // namespace engine
