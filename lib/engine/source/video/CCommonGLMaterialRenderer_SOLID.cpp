/*
 * Runs setOneTexture on every call but sends the modulating environment only when typeChanged
 * reports a change, which spares GL a repeated call.
 */
#include "video/CCommonGLMaterialRenderer_SOLID.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_SOLID::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                    bool reset, IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    if (typeChanged(material, lastMaterial, reset))
        setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

} // namespace video
} // namespace engine
