#include "video/CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                                                                       IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset)
        && material.getMaterialTypeParam() == lastMaterial.getMaterialTypeParam())
        return;
    setTextureAlphaCombine();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onUnsetMaterial()
{
    glDisable(GL_BLEND);
}

} // namespace video
} // namespace engine
