/*
 * Blends two layers in the combiner of stage 1, set up on a type change and taken back in
 * onUnsetMaterial.
 */
#include "video/CCommonGLMaterialRenderer_SOLID_2_LAYER.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_SOLID_2_LAYER::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                            bool reset, IMaterialRendererServices*)
{
    setTwoTextures(material, lastMaterial, reset);
    if (typeChanged(material, lastMaterial, reset))
        setBlendStage(GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER::onUnsetMaterial()
{
    if (!hasMultiTexture())
        return;
    activateStage(1);
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    setEnv(GL_OPERAND2_RGB, GL_SRC_COLOR);
    activateStage(0);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER::setBlendStage(GLint source0, GLint source1, GLint source2)
{
    if (!hasMultiTexture())
        return;
    activateStage(1);
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
    setEnv(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
    // Gives source0 * w + source1 * (1 - w); with a vertex alpha of 0.25, layer 0 counts for 0.25
    // and layer 1 for 0.75.
    setEnv(GL_COMBINE_RGB, GL_INTERPOLATE);
    setEnv(GL_SRC0_RGB, source0);
    setEnv(GL_SRC1_RGB, source1);
    setEnv(GL_SRC2_RGB, source2);
    // Needed because onUnsetMaterial leaves this operand at GL_SRC_COLOR, which would weigh each
    // channel by the third source's colour.
    setEnv(GL_OPERAND2_RGB, GL_SRC_ALPHA);
}

} // namespace video
} // namespace engine
