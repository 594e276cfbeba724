#pragma once
// Type 1: layer 1 blended over layer 0 by the vertex alpha (layer 0 where
// it is 1, layer 1 where it is 0); the alpha is the vertex alpha.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_SOLID_2_LAYER : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override { return EVA_POSITION | EVA_COLOR | EVA_TEXCOORD0 | EVA_TEXCOORD1; }

protected:
    // Stage 1 interpolates between two sources by the third's alpha; it
    // stays active afterwards.
    void setBlendStage(GLint source0, GLint source1, GLint source2);
};

} // namespace video
} // namespace engine
