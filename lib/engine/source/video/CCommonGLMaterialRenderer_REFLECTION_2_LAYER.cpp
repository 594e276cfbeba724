/*
 * Sets texture stage 1 up as an adder when typeChanged reports a change, and takes that back in
 * onUnsetMaterial, so that the next renderer finds stage 1 modulating and stage 0 active.
 */
#include "video/CCommonGLMaterialRenderer_REFLECTION_2_LAYER.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material,
                                                                 const SMaterial& lastMaterial, bool reset,
                                                                 IMaterialRendererServices*)
{
    setTwoTextures(material, lastMaterial, reset);
    if (typeChanged(material, lastMaterial, reset))
        setReflectionStage();
}

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onUnsetMaterial()
{
    if (!hasMultiTexture())
        return;
    activateStage(1);
    // Leaving combine mode is enough: GL ignores the GL_COMBINE_RGB and source values left behind.
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    Driver->setTextureGeneration(1, 0);
    activateStage(0);
}

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::setReflectionStage()
{
    if (!hasMultiTexture())
        return;
    activateStage(1);
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Each channel is clamped to 1: 0.7 from stage 0 plus 0.5 gives 1.0.
    setEnv(GL_COMBINE_RGB, GL_ADD);
    setEnv(GL_SRC0_RGB, GL_PREVIOUS);
    setEnv(GL_SRC1_RGB, GL_TEXTURE);
    Driver->setTextureGeneration(1, 2);
}

} // namespace video
} // namespace engine
