#pragma once
// Type 24: layer 0 with a blend function packed into MaterialTypeParam:
// destination factor in bits 0-7, source factor in bits 8-15, colour
// scale in bits 16-23. Sent for every material, not only on a type change.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {

class CCommonGLMaterialRenderer_ONETEXTURE_BLEND : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override { return EVA_POSITION | EVA_COLOR | EVA_TEXCOORD0; }

    // The parameter as an unsigned word: truncated, clamped to 0 .. 2^32 - 1
    // (NaN gives 0).
    static u32 unpackParameter(f32 parameter);
    // GL factor of a blend code 0 .. 10; other codes give GL_ZERO.
    static GLenum blendFactor(u32 code);
    // GL takes colour scales 1, 2 and 4 only: others go to the nearest.
    static GLfloat colorScale(u32 scale);
};

} // namespace video
} // namespace engine
