#pragma once
// An OpenGL ES texture: a GL texture name made from an engine image (as
// RGBA bytes) or empty as a render target, and the sampling settings of
// ITexture sent to GL when the driver binds it after they changed.
//
// A render target draws into the screen's framebuffer while bound and
// copies what was drawn into its texture when unbound.

#include "video/ITexture.h"

#include <GLES/gl.h>

namespace engine {
namespace video {

class CCommonGLDriver;
class IImage;

class CCommonGLTexture : public ITexture
{
public:
    // Bits of ITexture::PendingParameters.
    static constexpr u32 PendingMask = 0xFF;
    static constexpr u32 MipMapBit = 0x100;
    static constexpr u32 RenderTargetBit = 0x200;

    // From an image; invalid (no GL name) when there is no usable image.
    CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver);
    // An empty render target of the given size.
    CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver);
    ~CCommonGLTexture() override;

    // A copy of the pixels in A8R8G8B8; unlock sends them to GL unless the
    // lock was read-only.
    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return SourceSize; }
    const core::dimension2d<s32>& getSize() const override;
    E_DRIVER_TYPE getDriverType() const override { return E_DRIVER_TYPE(8); }
    ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override;
    // GL makes the levels itself whenever level 0 changes.
    void regenerateMipMapLevels() override {}

    bool isValid() const { return TextureName != 0; }
    GLuint getOpenGLTextureName() const { return TextureName; }
    bool isRenderTarget() const { return PendingParameters & RenderTargetBit; }
    void setIsRenderTarget(bool on);
    virtual void bindRTT();
    virtual void unbindRTT();

    // Sends the pending sampling settings to the texture bound on the
    // driver's active unit.
    void updateParameters();

protected:
    CCommonGLDriver* Driver;
    GLint InternalFormat = GL_RGBA;
    GLenum PixelType = GL_UNSIGNED_BYTE;

private:
    void upload(bool newTexture);

    core::dimension2d<s32> SourceSize = core::dimension2d<s32>(0, 0);
    core::dimension2d<s32> TextureSize = core::dimension2d<s32>(0, 0);
    IImage* Image = nullptr;
    GLuint TextureName = 0;
    bool ReadOnlyLock = false;
};

} // namespace video
} // namespace engine
