#pragma once
// The OpenGL ES 1.1 driver: the common GL driver with its own textures and
// the 27 built-in material renderers.

#include "video/CCommonGLDriver.h"

namespace engine {
namespace video {

class COpenGLESDriver : public CCommonGLDriver
{
public:
    static constexpr E_DRIVER_TYPE OpenGLESDriverType = E_DRIVER_TYPE(10);

    using CCommonGLDriver::CCommonGLDriver;
    ~COpenGLESDriver() override;

    E_DRIVER_TYPE getDriverType() const override { return OpenGLESDriverType; }
    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;
    ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1,
                                             bool flag2) override;
    void createMaterialRenderers() override;
};

// The driver over the GL context current on this thread, with one
// reference for the caller; null when it cannot initialise.
IVideoDriver* createOpenGLES1Driver(const core::dimension2d<s32>& windowSize, bool vsync, bool stencilBuffer,
                                    io::IFileSystem* fileSystem, void* device);

} // namespace video
} // namespace engine
