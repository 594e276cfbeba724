#pragma once
// Types 3 to 9: layer 0 times the light map of layer 1, added signed for
// type 4, scaled by 2 (types 5, 8) or 4 (6, 9); types 7 to 9 are also lit.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_LIGHTMAP : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override { return EVA_POSITION | EVA_COLOR | EVA_TEXCOORD0 | EVA_TEXCOORD1; }
};

} // namespace video
} // namespace engine
