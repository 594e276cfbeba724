#include "video/CCommonGLTexture.h"

#include "CProcessBufferHeap.h"
#include "os/Printer.h"
#include "video/CCommonGLDriver.h"
#include "video/CImage.h"

#include <GLES/glext.h>

#include <algorithm>

namespace engine {
namespace video {

namespace {

const GLint FilterMap[6] = { GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                             GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR };
const GLint WrapModeMap[5] = { GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE,
                               GL_MIRRORED_REPEAT_OES };

s32 nextPowerOfTwo(s32 value)
{
    s32 result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// A8R8G8B8 words in memory are blue, green, red, alpha: swap to RGBA bytes.
void swapRedAndBlue(u8* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4)
        std::swap(pixels[0], pixels[2]);
}

} // namespace

CCommonGLTexture::CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), Driver(driver)
{
    if (!image) {
        os::Printer::log("No image for OpenGL texture.", ELL_ERROR);
        return;
    }
    SourceSize = image->getDimension();
    if (SourceSize.Width <= 0 || SourceSize.Height <= 0) {
        os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
        return;
    }
    TextureSize = Driver->queryFeature(EVDF_TEXTURE_NPOT)
        ? SourceSize
        : core::dimension2d<s32>(nextPowerOfTwo(SourceSize.Width), nextPowerOfTwo(SourceSize.Height));
    if (Driver->getOption(EDO_TEXTURE_CREATE_MIP_MAPS))
        PendingParameters |= MipMapBit;
    Image = image;
    Image->grab();
    glGenTextures(1, &TextureName);
    upload(true);
    Image->drop();
    Image = nullptr;
}

CCommonGLTexture::CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), Driver(driver), SourceSize(size), TextureSize(size)
{
    PendingParameters |= RenderTargetBit;
    WrapU = WrapV = 1;
    MinFilter = 1;
    glGenTextures(1, &TextureName);
    glBindTexture(GL_TEXTURE_2D, TextureName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.Width, size.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Driver->restoreActiveTextureBinding();
}

CCommonGLTexture::~CCommonGLTexture()
{
    if (TextureName)
        glDeleteTextures(1, &TextureName);
    if (Image)
        Image->drop();
}

const core::dimension2d<s32>& CCommonGLTexture::getSize() const
{
    return Image ? Image->getDimension() : SourceSize;
}

u32 CCommonGLTexture::getPitch() const
{
    return Image ? Image->getPitch() : 0;
}

void CCommonGLTexture::upload(bool newTexture)
{
    const size_t pixels = size_t(TextureSize.Width) * size_t(TextureSize.Height);
    u8* rgba = static_cast<u8*>(allocProcessBuffer(pixels * 4));
    if (!rgba)
        return;
    Image->copyToScaling(rgba, TextureSize.Width, TextureSize.Height, ECF_A8R8G8B8, u32(TextureSize.Width) * 4);
    swapRedAndBlue(rgba, pixels);

    glBindTexture(GL_TEXTURE_2D, TextureName);
    if (newTexture) {
        const bool mipMaps = PendingParameters & MipMapBit;
        if (mipMaps)
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        MinFilter = mipMaps ? 3 : 1;
        MagFilter = 1;
        PendingParameters |= 0x3;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSize.Width, TextureSize.Height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TextureSize.Width, TextureSize.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba);
    }
    releaseProcessBuffer(rgba);
    Driver->restoreActiveTextureBinding();
}

void* CCommonGLTexture::lock(bool readOnly)
{
    ReadOnlyLock = ReadOnlyLock || readOnly;
    if (!Image)
        Image = new CImage(ECF_A8R8G8B8, SourceSize);
    return Image->lock();
}

void CCommonGLTexture::unlock()
{
    if (!Image)
        return;
    Image->unlock();
    if (!ReadOnlyLock && TextureName)
        upload(false);
    ReadOnlyLock = false;
}

void CCommonGLTexture::setIsRenderTarget(bool on)
{
    PendingParameters = on ? (PendingParameters | RenderTargetBit) : (PendingParameters & ~RenderTargetBit);
}

void CCommonGLTexture::bindRTT()
{
    glViewport(0, 0, TextureSize.Width, TextureSize.Height);
}

void CCommonGLTexture::unbindRTT()
{
    glBindTexture(GL_TEXTURE_2D, TextureName);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, TextureSize.Width, TextureSize.Height, 0);
    Driver->restoreActiveTextureBinding();
}

void CCommonGLTexture::updateParameters()
{
    const u32 pending = PendingParameters;
    if (pending & 0x01)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterMap[std::min<u32>(MinFilter, 5)]);
    if (pending & 0x02) // magnification knows no mip levels
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter ? GL_LINEAR : GL_NEAREST);
    if (pending & 0x04)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapModeMap[WrapU < 5 ? WrapU : 0]);
    if (pending & 0x08)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapModeMap[WrapV < 5 ? WrapV : 0]);
    if ((pending & 0x10) && Driver->queryOpenGLFeature(CCommonGLExtensionHandler::EGL_EXT_texture_filter_anisotropic))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(MaxAnisotropy, Driver->getMaxAnisotropy()));
    if ((pending & 0x20) && Driver->queryOpenGLFeature(CCommonGLExtensionHandler::EGL_EXT_texture_lod_bias))
        Driver->setTextureEnv(GL_TEXTURE_LOD_BIAS_EXT, GLfloat(LODBias));
    PendingParameters &= ~PendingMask;
}

} // namespace video
} // namespace engine
