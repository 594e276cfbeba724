#pragma once
// Type 0: layer 0 modulated by the vertex or lighting colour.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_SOLID : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    u32 getVertexAttributeMask() const override { return EVA_POSITION | EVA_COLOR | EVA_TEXCOORD0; }
};

} // namespace video
} // namespace engine
