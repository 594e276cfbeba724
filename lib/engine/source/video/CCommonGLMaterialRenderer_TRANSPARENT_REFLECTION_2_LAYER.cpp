#include "video/CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                                                                            IMaterialRendererServices*)
{
    setTwoTextures(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset))
        return;
    setReflectionStage();
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
}

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onUnsetMaterial()
{
    CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onUnsetMaterial();
    glDisable(GL_BLEND);
}

} // namespace video
} // namespace engine
