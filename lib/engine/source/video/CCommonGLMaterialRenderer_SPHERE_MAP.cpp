/*
 * Switches unit 0 to generation mode 2 on a type change and back to 0 on unset. The texture
 * environment is not set here, so stage 0 combines as it did before.
 */
#include "video/CCommonGLMaterialRenderer_SPHERE_MAP.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_SPHERE_MAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                         bool reset, IMaterialRendererServices*)
{
    setOneTexture(material, lastMaterial, reset);
    if (typeChanged(material, lastMaterial, reset))
        Driver->setTextureGeneration(0, 2);
}

void CCommonGLMaterialRenderer_SPHERE_MAP::onUnsetMaterial()
{
    Driver->setTextureGeneration(0, 0);
}

} // namespace video
} // namespace engine
