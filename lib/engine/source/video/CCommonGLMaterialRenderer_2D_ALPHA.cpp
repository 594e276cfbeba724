/*
 * Draws blended 2D items and picks where their alpha comes from. Two material flags choose between
 * plain modulation and a combine setup on the texture environment. The setup is repeated for each
 * material without a type check, since the flags can differ between two materials of the same
 * type.
 */
#include "video/CCommonGLMaterialRenderer_2D_ALPHA.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_2D_ALPHA::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                       bool reset, IMaterialRendererServices*)
{
    GL_CHECK(glEnable(GL_BLEND));
    GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    Driver->setTexture(0, material.getTexture(0));
    Driver->setBasicRenderStates(material, lastMaterial, reset);
    const bool vertexAlpha = material.getFlag(EMF_2D_USE_VERTEX_ALPHA);
    const bool textureAlpha = material.getFlag(EMF_2D_USE_TEXTURE_ALPHA);
    // With both flags or neither, modulation multiplies the two alphas: 0.5 from the vertex and
    // 0.5 from the texture give 0.25. With one flag, the combine below replaces alpha by that
    // single source, while the colour remains texture times vertex colour.
    if (vertexAlpha == textureAlpha) {
        setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
    setEnv(GL_SRC0_ALPHA, vertexAlpha ? GL_PRIMARY_COLOR : GL_TEXTURE);
    setEnv(GL_COMBINE_RGB, GL_MODULATE);
    setEnv(GL_SRC0_RGB, GL_TEXTURE);
    setEnv(GL_SRC1_RGB, GL_PRIMARY_COLOR);
}

void CCommonGLMaterialRenderer_2D_ALPHA::onUnsetMaterial()
{
    GL_CHECK(glDisable(GL_BLEND));
    activateStage(0);
    // Leaving combine mode is enough: GL ignores the combine sources while the mode is
    // GL_MODULATE.
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

} // namespace video
} // namespace engine
