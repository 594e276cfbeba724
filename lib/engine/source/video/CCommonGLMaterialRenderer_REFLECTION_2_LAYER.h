#pragma once
// Type 12: a reflection in layer 1, mapped from the normals, added to layer 0.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_REFLECTION_2_LAYER : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override
    {
        return EVA_POSITION | EVA_NORMAL | EVA_COLOR | EVA_TEXCOORD0 | EVA_TEXCOORD1;
    }

protected:
    // Stage 1 adds its generated reflection; it stays active afterwards.
    void setReflectionStage();
};

} // namespace video
} // namespace engine
