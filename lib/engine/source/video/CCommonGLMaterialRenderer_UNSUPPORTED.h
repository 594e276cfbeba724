#pragma once
// Types 18 to 23 (normal and parallax maps): fixed-function GL cannot draw
// them; setting one is reported and changes nothing.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_UNSUPPORTED : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    s32 getRenderCapability() const override { return 1; }
};

} // namespace video
} // namespace engine
