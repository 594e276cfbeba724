/*
 * Draws one texture with blend factors and a colour scale taken from the material's type
 * parameter. The parameter is a float holding a whole number, which is unpacked into three bytes
 * and mapped to GL values by the static helpers. This runs for each material, as two of the same
 * type may carry different parameters. Unsetting turns blending off and restores the environment
 * values that other renderers do not set themselves.
 */
#include "video/CCommonGLMaterialRenderer_ONETEXTURE_BLEND.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                               bool reset, IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    // Lowest byte destination, next source, third scale: 67079 is 0x010607, giving source 6
    // (GL_SRC_ALPHA), destination 7 (GL_ONE_MINUS_SRC_ALPHA) and scale 1. Three bytes are 24 bits,
    // which a float holds exactly.
    const u32 packed = unpackParameter(material.getMaterialTypeParam());
    const u32 destination = packed & 0xFF;
    const u32 source = (packed >> 8) & 0xFF;
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    setEnv(GL_COMBINE_RGB, GL_MODULATE);
    setEnv(GL_SRC0_RGB, GL_TEXTURE);
    setEnv(GL_RGB_SCALE, colorScale((packed >> 16) & 0xFF));
    GL_CHECK(glBlendFunc(blendFactor(source), blendFactor(destination)));
    GL_CHECK(glEnable(GL_BLEND));
    // Codes 6 to 10 are the alpha entries of the table in blendFactor(); a reordered table needs
    // this range changed too. When either factor reads alpha, the texture's own alpha is used,
    // without the vertex alpha.
    const auto isAlphaFactor = [](u32 code) { return code >= 6 && code <= 10; };
    if (isAlphaFactor(source) || isAlphaFactor(destination)) {
        setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
        setEnv(GL_SRC0_ALPHA, GL_TEXTURE);
        setEnv(GL_SRC1_RGB, GL_PRIMARY_COLOR);
    } else {
        setEnv(GL_SRC1_RGB, GL_PREVIOUS);
    }
}

void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onUnsetMaterial()
{
    activateStage(0);
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The scale would otherwise brighten the next material that uses combine mode on stage 0.
    setEnv(GL_RGB_SCALE, 1.0f);
    setEnv(GL_SRC1_RGB, GL_PREVIOUS);
    GL_CHECK(glDisable(GL_BLEND));
}

u32 CCommonGLMaterialRenderer_ONETEXTURE_BLEND::unpackParameter(f32 parameter)
{
    // Zero, negative values and NaN give 0. Values of 2^32 and up are capped, because converting
    // an out-of-range float to an integer is undefined in C++.
    if (!(parameter > 0.0f))
        return 0;
    if (parameter >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return u32(parameter);
}

GLenum CCommonGLMaterialRenderer_ONETEXTURE_BLEND::blendFactor(u32 code)
{
    static const GLenum factors[11] = { GL_ZERO,
                                        GL_ONE,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,
                                        GL_SRC_COLOR,
                                        GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_SRC_ALPHA_SATURATE };
    // The code can be up to 255, so anything past the table becomes GL_ZERO.
    return code < 11 ? factors[code] : GL_ZERO;
}

GLfloat CCommonGLMaterialRenderer_ONETEXTURE_BLEND::colorScale(u32 scale)
{
    // GL accepts 1, 2 and 4 as a scale, so others are rounded down to one of these: 3 gives 2, 200
    // gives 4, and 0 gives 1.
    if (scale >= 4)
        return 4.0f;
    return scale >= 2 ? 2.0f : 1.0f;
}

} // namespace video
} // namespace engine
