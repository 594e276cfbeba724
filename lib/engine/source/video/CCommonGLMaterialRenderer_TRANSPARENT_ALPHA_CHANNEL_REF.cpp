/*
 * Draws with the alpha test on between set and unset, so that fragments are kept or dropped whole.
 */
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onSetMaterial(const SMaterial& material,
                                                                            const SMaterial& lastMaterial, bool reset,
                                                                            IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset))
        return;
    setTextureAlphaCombine();
    // The comparison is not set here: the test uses the glAlphaFunc state in force, so code that
    // changes that state must put it back.
    GL_CHECK(glEnable(GL_ALPHA_TEST));
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onUnsetMaterial()
{
    GL_CHECK(glDisable(GL_ALPHA_TEST));
}

} // namespace video
} // namespace engine
