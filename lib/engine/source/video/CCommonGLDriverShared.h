#pragma once
// What the source files of the GL driver share: the texture-coordinate bits,
// the batch limits, the texture-environment record layout, small GL helpers and
// the driver's binding record.

#include "video/CCommonGLDriver.h"
#include "video/CCommonGLTexture.h"
#include "video/GLCheck.h"
#include "video/IMaterialRenderer.h"
#include "video/SProcessBufferBindingBase.h"

#include <GLES/glext.h>

namespace engine {
namespace video {
namespace commongl {

// The vertex array bits are the material renderers' EVA_* bits; these are the
// four texture-coordinate sets together.
inline constexpr u32 TexCoordBits = 0xFu * EVA_TEXCOORD0;

// 65535 vertices of the largest vertex (44 bytes): the most one batch holds.
inline constexpr u32 MaxBatchVertexBytes = 2883540;
inline constexpr u32 MaxBatchVertices = 65535;

// The words of a unit's texture-environment record, in record order.
inline constexpr GLenum TextureEnvParameters[15] = {
    GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,    GL_COMBINE_ALPHA, GL_SRC0_RGB,     GL_SRC0_ALPHA,
    GL_OPERAND0_RGB,     GL_OPERAND0_ALPHA, GL_SRC1_RGB,      GL_SRC1_ALPHA,   GL_OPERAND1_RGB,
    GL_OPERAND1_ALPHA,   GL_SRC2_RGB,       GL_SRC2_ALPHA,    GL_OPERAND2_RGB, GL_OPERAND2_ALPHA,
};
inline constexpr GLint TextureEnvInitialValues[15] = {
    GL_MODULATE, GL_MODULATE,  GL_MODULATE,  GL_TEXTURE,  GL_TEXTURE,  GL_SRC_COLOR, GL_SRC_ALPHA, GL_PREVIOUS,
    GL_PREVIOUS, GL_SRC_COLOR, GL_SRC_ALPHA, GL_CONSTANT, GL_CONSTANT, GL_SRC_ALPHA, GL_SRC_ALPHA,
};

inline void glColor(SColor color)
{
    GL_CHECK(glColor4ub(GLubyte(color.getRed()), GLubyte(color.getGreen()), GLubyte(color.getBlue()),
                        GLubyte(color.getAlpha())));
}

inline bool isFlaggedIdentity(const core::matrix4& m)
{
    return m.getDefinitelyIdentityMatrix();
}

inline bool isRenderTarget(const ITexture* texture)
{
    return texture && (texture->PendingParameters & CCommonGLTexture::RenderTargetBit);
}

} // namespace commongl

// The GL driver's binding of a mesh buffer: where it was compiled to and the
// process array it keeps between frames.
class CCommonGLDriver::SBinding : public SProcessBufferBindingBase
{
public:
    u32 getDriverType() const override { return CCommonGLDriver::CommonDriverType; }
};

} // namespace video
} // namespace engine
