/*
 * Lays a detail texture over a base texture by programming stage 1 as a signed add. The stage
 * setup runs on a type change or reset, while the textures are bound for each material.
 */
#include "video/CCommonGLMaterialRenderer_DETAIL_MAP.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_DETAIL_MAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                         bool reset, IMaterialRendererServices*)
{
    setTwoTextures(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset) || !hasMultiTexture())
        return;
    activateStage(1);
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Signed add is previous + texture - 0.5, clamped: 0.6 and 0.75 give 0.85, and a detail value
    // of 0.5 changes nothing.
    setEnv(GL_COMBINE_RGB, GL_ADD_SIGNED);
    setEnv(GL_SRC0_RGB, GL_PREVIOUS);
    setEnv(GL_SRC1_RGB, GL_TEXTURE);
    activateStage(0);
}

void CCommonGLMaterialRenderer_DETAIL_MAP::onUnsetMaterial()
{
    activateStage(1);
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Stage 0 is made active again, because later environment calls act on the active unit.
    activateStage(0);
}

} // namespace video
} // namespace engine
