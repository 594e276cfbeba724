/*
 * Modulates texture and vertex colour, alpha included, and blends by the product; the setup is
 * sent on a type change, and unset switches off blending alone.
 */
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
                                                                               const SMaterial& lastMaterial,
                                                                               bool reset, IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset))
        return;
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A texture alpha of 0.5 and a vertex alpha of 0.5 give 0.25, so three quarters of the old
    // colour stay.
    GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    GL_CHECK(glEnable(GL_BLEND));
}

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onUnsetMaterial()
{
    GL_CHECK(glDisable(GL_BLEND));
}

} // namespace video
} // namespace engine
