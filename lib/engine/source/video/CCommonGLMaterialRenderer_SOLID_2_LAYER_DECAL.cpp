/*
 * Calls the inherited setBlendStage with the layers swapped and the texture as weight, so a layer
 * 1 alpha of 1 shows layer 1 alone; the inherited onUnsetMaterial undoes it.
 */
#include "video/CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::onSetMaterial(const SMaterial& material,
                                                                  const SMaterial& lastMaterial, bool reset,
                                                                  IMaterialRendererServices*)
{
    setTwoTextures(material, lastMaterial, reset);
    if (typeChanged(material, lastMaterial, reset))
        setBlendStage(GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE);
}

} // namespace video
} // namespace engine
