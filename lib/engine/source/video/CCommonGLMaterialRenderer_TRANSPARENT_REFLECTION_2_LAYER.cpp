/*
 * Adds blending to the inherited reflection stage; the base class call in onUnsetMaterial cleans
 * up stage 1.
 */
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material,
                                                                             const SMaterial& lastMaterial, bool reset,
                                                                             IMaterialRendererServices*)
{
    setTwoTextures(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset))
        return;
    setReflectionStage();
    // Gives source + behind * (1 - source), so 0.5 over 0.4 gives 0.7 and the sum does not pass 1.
    GL_CHECK(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR));
    GL_CHECK(glEnable(GL_BLEND));
}

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onUnsetMaterial()
{
    CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onUnsetMaterial();
    // Stands outside the base call, which returns early without multitexturing.
    GL_CHECK(glDisable(GL_BLEND));
}

} // namespace video
} // namespace engine
