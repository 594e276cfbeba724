#pragma once
// Type 2: layer 1 laid over layer 0 by layer 1's own alpha.

#include "video/CCommonGLMaterialRenderer_SOLID_2_LAYER.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL : public CCommonGLMaterialRenderer_SOLID_2_LAYER
{
public:
    using CCommonGLMaterialRenderer_SOLID_2_LAYER::CCommonGLMaterialRenderer_SOLID_2_LAYER;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
};

} // namespace video
} // namespace engine
