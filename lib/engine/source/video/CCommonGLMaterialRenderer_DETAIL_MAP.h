/*
 * Declares a renderer that changes the environment of stage 1 when set and returns it to
 * modulation when unset.
 */
#pragma once
// Type 10: layer 1 added signed to layer 0.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_DETAIL_MAP : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    // Two coordinate sets are asked for, so each layer can be mapped separately.
    u32 getVertexAttributeMask() const override { return EVA_POSITION | EVA_COLOR | EVA_TEXCOORD0 | EVA_TEXCOORD1; }
};

} // namespace video
} // namespace engine
