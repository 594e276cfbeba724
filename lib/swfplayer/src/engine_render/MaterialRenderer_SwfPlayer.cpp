/*
 * Sets up fixed-function OpenGL state for three blend modes when the driver selects this material,
 * and resets the combiners and blending when it is left. Modes that handles rejects get only the
 * textures and basic states.
 */
#include "engine_render/MaterialRenderer_SwfPlayer.h"

#include "video/CCommonGLDriver.h"
#include "video/GLCheck.h"

namespace swfplayer {

using namespace engine;

// The cast yields null for another driver class, and the tests of Driver then return before any GL
// call.
MaterialRenderer_SwfPlayer::MaterialRenderer_SwfPlayer(video::IVideoDriver* driver)
    : CCommonGLMaterialRenderer(dynamic_cast<video::CCommonGLDriver*>(driver))
{
}

void MaterialRenderer_SwfPlayer::onSetMaterial(const video::SMaterial& material, const video::SMaterial& lastMaterial,
                                               bool resetAllRenderstates, video::IMaterialRendererServices*)
{
    if (!Driver)
        return;
    // Both units sample the texture: unit 1 must be enabled for its
    // combiner to run. Without a texture both are off and the handler has
    // premultiplied the vertex colours itself.
    Driver->disableTextures(2);
    Driver->setTexture(0, material.getTexture(0));
    Driver->setTexture(1, material.getTexture(0));
    Driver->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);

    const int mode = int(material.getMaterialTypeParam());
    if (!handles(mode))
        return;
    // Unit 1 multiplies the colour from unit 0 by its own alpha and passes alpha on: red 0.8 at
    // alpha 0.5 leaves as 0.4.
    activateStage(0);
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    activateStage(1);
    setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
    setEnv(GL_SRC0_ALPHA, GL_PREVIOUS);
    setEnv(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    setEnv(GL_COMBINE_RGB, GL_MODULATE);
    setEnv(GL_SRC0_RGB, GL_PREVIOUS);
    setEnv(GL_OPERAND0_RGB, GL_SRC_ALPHA);
    setEnv(GL_SRC1_RGB, GL_PREVIOUS);
    setEnv(GL_OPERAND1_RGB, GL_SRC_COLOR);
    setEnv(GL_RGB_SCALE, 1.0f);
    switch (mode) {
    case 3: // multiply
        // Gives src * dst + dst * (1 - alpha): an opaque 0.5 over 0.8 gives 0.4, and alpha 0 keeps
        // the destination.
        GL_CHECK(glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA));
        break;
    case 4: // screen
        // Gives src + dst * (1 - src): 0.5 over 0.8 gives 0.9.
        GL_CHECK(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR));
        break;
    default: // 13, overlay
        // Gives dst * (1 + src): 0.5 over 0.4 gives 0.6.
        GL_CHECK(glBlendFunc(GL_DST_COLOR, GL_ONE));
        break;
    }
    GL_CHECK(glEnable(GL_BLEND));
}

void MaterialRenderer_SwfPlayer::onUnsetMaterial()
{
    if (!Driver)
        return;
    if (hasMultiTexture()) {
        activateStage(1);
        setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
        setEnv(GL_OPERAND2_RGB, GL_SRC_COLOR);
        // Unit 0 must be active again, because the settings below go to whichever unit is current.
        activateStage(0);
    }
    setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    setEnv(GL_RGB_SCALE, 1.0f);
    setEnv(GL_SRC1_RGB, GL_PREVIOUS);
    GL_CHECK(glDisable(GL_BLEND));
}

} // namespace swfplayer
