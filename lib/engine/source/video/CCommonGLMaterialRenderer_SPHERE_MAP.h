#pragma once
// Type 11: layer 0 mapped by coordinates generated from the normals.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_SPHERE_MAP : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override { return EVA_POSITION | EVA_NORMAL | EVA_COLOR | EVA_TEXCOORD0; }
};

} // namespace video
} // namespace engine
