#include "video/CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                                                                              IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset))
        return;
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onUnsetMaterial()
{
    glDisable(GL_BLEND);
}

} // namespace video
} // namespace engine
