/*
 * Shared steps for the fixed-function material renderers, passed on to the driver so that its
 * caches see each change. A renderer first binds its layers with one of the two texture methods,
 * which also send the common render states, then selects a stage and sets its environment. The
 * environment calls carry no stage number: they act on whichever unit is active.
 */
#include "video/CCommonGLMaterialRenderer.h"

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer::setOneTexture(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
{
    Driver->disableTextures(1);
    Driver->setTexture(0, material.getTexture(0));
    Driver->setBasicRenderStates(material, lastMaterial, reset);
}

void CCommonGLMaterialRenderer::setTwoTextures(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
{
    // Stages from 2 up are emptied so that textures of an earlier material do not blend in.
    Driver->disableTextures(2);
    // The result is not checked: with a single usable unit the driver refuses stage 1 and layer 0
    // is still drawn.
    Driver->setTexture(1, material.getTexture(1));
    Driver->setTexture(0, material.getTexture(0));
    Driver->setBasicRenderStates(material, lastMaterial, reset);
}

bool CCommonGLMaterialRenderer::hasMultiTexture() const
{
    return Driver->queryFeature(EVDF_MULTITEXTURE);
}

void CCommonGLMaterialRenderer::activateStage(u32 stage)
{
    Driver->selectActiveTexture(GL_TEXTURE0 + stage);
}

void CCommonGLMaterialRenderer::setEnv(GLenum parameter, GLint value)
{
    Driver->setTextureEnv(parameter, value);
}

void CCommonGLMaterialRenderer::setEnv(GLenum parameter, GLfloat value)
{
    Driver->setTextureEnv(parameter, value);
}

// Applies to the active stage. On stage 0, GL_PREVIOUS is the primary colour, so the result there
// is texture times vertex colour with the texture's alpha alone.
void CCommonGLMaterialRenderer::setTextureAlphaCombine()
{
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    setEnv(GL_COMBINE_RGB, GL_MODULATE);
    setEnv(GL_SRC0_RGB, GL_TEXTURE);
    setEnv(GL_SRC1_RGB, GL_PREVIOUS);
    setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
    setEnv(GL_SRC0_ALPHA, GL_TEXTURE);
}

} // namespace video
} // namespace engine
