#pragma once
// Type 17: the reflection of type 12, blended by colour over what is behind.

#include "video/CCommonGLMaterialRenderer_REFLECTION_2_LAYER.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER : public CCommonGLMaterialRenderer_REFLECTION_2_LAYER
{
public:
    using CCommonGLMaterialRenderer_REFLECTION_2_LAYER::CCommonGLMaterialRenderer_REFLECTION_2_LAYER;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    bool isTransparent() const override { return true; }
};

} // namespace video
} // namespace engine
