/*
 * Takes alpha from the vertex colour alone and the colour from vertex times texture, through the
 * combiner; unset puts the combiner back to texture times previous for colour and alpha.
 */
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
                                                                       const SMaterial& lastMaterial, bool reset,
                                                                       IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset))
        return;
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
    setEnv(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
    setEnv(GL_COMBINE_RGB, GL_MODULATE);
    setEnv(GL_SRC0_RGB, GL_PRIMARY_COLOR);
    setEnv(GL_SRC1_RGB, GL_TEXTURE);
    // The new colour is not scaled by alpha: 0.6 with alpha 0.25 over 0.4 gives 0.6 + 0.3 = 0.9.
    GL_CHECK(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    GL_CHECK(glEnable(GL_BLEND));
}

void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onUnsetMaterial()
{
    // The environment calls act on the active stage, so stage 0 has to be chosen first.
    activateStage(0);
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    setEnv(GL_COMBINE_ALPHA, GL_MODULATE);
    setEnv(GL_SRC0_ALPHA, GL_TEXTURE);
    setEnv(GL_SRC1_ALPHA, GL_PREVIOUS);
    setEnv(GL_COMBINE_RGB, GL_MODULATE);
    setEnv(GL_SRC0_RGB, GL_TEXTURE);
    setEnv(GL_SRC1_RGB, GL_PREVIOUS);
    GL_CHECK(glDisable(GL_BLEND));
}

} // namespace video
} // namespace engine
