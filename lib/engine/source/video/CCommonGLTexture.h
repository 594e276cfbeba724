#pragma once
// An OpenGL ES texture: a GL texture name made from an engine image, from a
// native texture file ("BTEX", then a version 2 PVR texture with its mip
// levels), or empty as a render target with a framebuffer object. The
// sampling settings of ITexture reach GL when the driver binds the texture
// after they changed.
//
// Images go to GL in GL ES's own orders: A8R8G8B8 words as RGBA bytes and
// A1R5G5B5 words as RGBA 5551. PVRTC levels are decoded to RGBA bytes where
// the GL implementation lacks GL_IMG_texture_compression_pvrtc.
//
// A render target draws into its framebuffer while bound; without one it
// draws into the screen's and copies that into its texture when unbound.
// Render targets hold their rows bottom-up, as GL draws them.

#include "core/rect.h"
#include "video/ITexture.h"

#include <GLES/gl.h>

namespace engine {
namespace io {
class IReadFile;
}
namespace video {

class CCommonGLDriver;
class CNativeTextureFile;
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
    // From a native texture file positioned at its tags; invalid when the
    // file is not one or does not hold what its header says.
    CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver);
    // An empty render target of the given size, with a framebuffer and a
    // depth renderbuffer when the GL implementation has them.
    CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver);
    ~CCommonGLTexture() override;

    // The pixels as an engine image in the texture's colour format, read back
    // from GL through a framebuffer and kept until destruction; render
    // targets read theirs at every lock. An 8-bit alpha texture, which GL ES
    // cannot read back, keeps its pixels from creation on instead, and a
    // texture made empty that nothing has drawn into starts from transparent
    // black, which needs no read-back. Null, with an error logged, when GL
    // cannot give them (compressed textures, no framebuffer objects). unlock
    // sends them to GL unless the lock was read-only.
    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return SourceSize; }
    // The held image's size, else the original size.
    const core::dimension2d<s32>& getSize() const override;
    E_DRIVER_TYPE getDriverType() const override { return E_DRIVER_TYPE(8); }
    ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override;
    // Makes the levels in software where GL does not make them itself.
    void regenerateMipMapLevels() override;
    void copyPixelsFromColorBuffer(const core::rect<s32>& area) override;

    bool isValid() const { return TextureName != 0; }
    GLuint getOpenGLTextureName() const { return TextureName; }
    GLuint getFrameBufferName() const { return FrameBufferName; }
    bool isRenderTarget() const { return PendingParameters & RenderTargetBit; }
    void setIsRenderTarget(bool on);
    // Marks a texture made from transparent black (the driver's empty
    // textures); drawing into it clears the mark.
    void setMadeEmpty() { MadeEmpty = true; }
    virtual void bindRTT();
    virtual void unbindRTT();

    // Sends the pending sampling settings to the texture bound on the
    // driver's active unit.
    void updateParameters();

protected:
    CCommonGLDriver* Driver;
    GLint InternalFormat = GL_RGBA;
    GLenum PixelFormat = GL_RGBA;
    GLenum PixelType = GL_UNSIGNED_BYTE;

private:
    void takeImage(IImage* image);
    void copyTexture(bool newTexture);
    // Sets the GL formats of an image's colour format; false for formats GL
    // ES cannot take.
    bool setFormats(ECOLOR_FORMAT format);
    // Uploads one level from pixels laid out as the image's format.
    void uploadLevel(GLint level, const void* pixels, s32 width, s32 height, ECOLOR_FORMAT format, bool subImage);
    bool loadNative(const CNativeTextureFile& file);
    bool uploadNativeLevels(const CNativeTextureFile& file);
    void createFrameBuffer();
    bool checkFBOStatus() const;
    // False when GL cannot give the pixels.
    bool readBackPixels();
    void storeReadPixels(u8* rgba);
    void forceCommitToVRAM() const;

    core::dimension2d<s32> SourceSize = core::dimension2d<s32>(0, 0);
    core::dimension2d<s32> TextureSize = core::dimension2d<s32>(0, 0);
    IImage* Image = nullptr;
    GLuint TextureName = 0;
    GLuint FrameBufferName = 0;
    GLuint DepthBufferName = 0;
    bool AutomaticMipmapUpdate = false;
    bool ReadOnlyLock = false;
    // GL holds only the transparent black the texture was made with.
    bool MadeEmpty = false;
};

} // namespace video
} // namespace engine
