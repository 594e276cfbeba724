/*
 * Combines a base texture with a light map in one pass over two stages. The material type selects
 * three things: whether the base takes in the vertex colour, whether the map is multiplied or
 * added signed, and how far the result is scaled up. The environment is sent on a type change or
 * reset, and unsetting returns both stages to modulation.
 */
#include "video/CCommonGLMaterialRenderer_LIGHTMAP.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_LIGHTMAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                       bool reset, IMaterialRendererServices*)
{
    setTwoTextures(material, lastMaterial, reset);
    if (!typeChanged(material, lastMaterial, reset))
        return;
    const E_MATERIAL_TYPE type = material.getMaterialType();
    // Relies on the enum order, with the lit types placed last in this group. Unlit types use
    // GL_REPLACE, which leaves the vertex colour out.
    const bool lit = type >= EMT_LIGHTMAP_LIGHTING;
    setEnv(GL_TEXTURE_ENV_MODE, lit ? GL_MODULATE : GL_REPLACE);
    if (!hasMultiTexture())
        return;
    activateStage(1);
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    setEnv(GL_COMBINE_RGB, type == EMT_LIGHTMAP_ADD ? GL_ADD_SIGNED : GL_MODULATE);
    setEnv(GL_SRC0_RGB, GL_PREVIOUS);
    setEnv(GL_SRC1_RGB, GL_TEXTURE);
    setEnv(GL_COMBINE_ALPHA, GL_MODULATE);
    setEnv(GL_SRC0_ALPHA, GL_PREVIOUS);
    setEnv(GL_SRC1_ALPHA, GL_PREVIOUS);
    GLfloat scale = 1.0f;
    if (type == EMT_LIGHTMAP_M2 || type == EMT_LIGHTMAP_LIGHTING_M2)
        scale = 2.0f;
    else if (type == EMT_LIGHTMAP_M4 || type == EMT_LIGHTMAP_LIGHTING_M4)
        scale = 4.0f;
    // Sent for scale 1 too, so a change from an M2 or M4 type drops the old factor. With scale 2,
    // a map value of 0.5 leaves the base as it is: 0.8 * 0.5 * 2 = 0.8.
    setEnv(GL_RGB_SCALE, scale);
}

void CCommonGLMaterialRenderer_LIGHTMAP::onUnsetMaterial()
{
    if (hasMultiTexture()) {
        activateStage(1);
        // The scale outlives the mode change, so a later combine on stage 1, such as the detail
        // map's, would come out too bright without this.
        setEnv(GL_RGB_SCALE, 1.0f);
        setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    activateStage(0);
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

} // namespace video
} // namespace engine
