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
    u32 getVertexAttributeMask() const override { return 53; }
};

} // namespace video
} // namespace engine
