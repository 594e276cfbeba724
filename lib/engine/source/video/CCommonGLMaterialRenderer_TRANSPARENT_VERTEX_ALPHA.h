#pragma once
// Type 16: layer 0 times the vertex colour, blended by the vertex alpha.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public CCommonGLMaterialRenderer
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
