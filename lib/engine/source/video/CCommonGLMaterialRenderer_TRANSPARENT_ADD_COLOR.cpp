/*
 * Adds the modulated texture to the colour buffer, with the blend state set on a type change and
 * blending switched off on unset.
 */
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onSetMaterial(const SMaterial& material,
                                                                    const SMaterial& lastMaterial, bool reset,
                                                                    IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset))
        return;
    // A colour of 0.8 with alpha 0.5 over 0.3 gives 0.4 + 0.3 = 0.7.
    GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE));
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GL_CHECK(glEnable(GL_BLEND));
}

void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onUnsetMaterial()
{
    GL_CHECK(glDisable(GL_BLEND));
}

} // namespace video
} // namespace engine
