#pragma once
// Base of the OpenGL ES material renderers: fixed-function texture
// environment state set through the driver's caches. Renderers hold no
// state of their own; the driver owns them and they call it directly.

#include "video/IMaterialRenderer.h"

#include <GLES/gl.h>

namespace engine {
namespace video {

class CCommonGLDriver;

class CCommonGLMaterialRenderer : public IMaterialRenderer
{
public:
    explicit CCommonGLMaterialRenderer(CCommonGLDriver* driver) : Driver(driver) { }
    u32 getVertexAttributeMask() const override { return 0; }

protected:
    // The type-specific part runs only for a new type or a full reset.
    static bool typeChanged(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
    {
        return reset || material.getMaterialType() != lastMaterial.getMaterialType();
    }

    // Layer 0 on stage 0, the stages above unbound, the common states sent.
    void setOneTexture(const SMaterial& material, const SMaterial& lastMaterial, bool reset);
    // Layers 0 and 1 on stages 0 and 1.
    void setTwoTextures(const SMaterial& material, const SMaterial& lastMaterial, bool reset);
    bool hasMultiTexture() const;
    void activateStage(u32 stage);
    void setEnv(GLenum parameter, GLint value);
    void setEnv(GLenum parameter, GLfloat value);
    // Stage 0 modulates the texture colour with the previous stage and
    // takes the texture's alpha.
    void setTextureAlphaCombine();

    CCommonGLDriver* Driver;
};

} // namespace video
} // namespace engine
