/*
 * Blends layer 0 over the colour buffer by the alpha that setTextureAlphaCombine arranges, and
 * switches blending off on unset.
 */
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onSetMaterial(const SMaterial& material,
                                                                        const SMaterial& lastMaterial, bool reset,
                                                                        IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    // A new type parameter reruns the setup even when the type stays the same.
    if (!typeChanged(material, lastMaterial, reset) &&
        material.getMaterialTypeParam() == lastMaterial.getMaterialTypeParam())
        return;
    setTextureAlphaCombine();
    // An alpha of 0.25 gives a quarter of the new colour and three quarters of the old.
    GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    GL_CHECK(glEnable(GL_BLEND));
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onUnsetMaterial()
{
    GL_CHECK(glDisable(GL_BLEND));
}

} // namespace video
} // namespace engine
