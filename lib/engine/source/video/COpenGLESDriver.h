#pragma once
// The OpenGL ES 1.1 driver: the common GL driver with its own textures and
// the 27 built-in material renderers.

#include "video/CCommonGLDriver.h"

namespace engine {
struct SEngineCreationParameters;
class CEngineDeviceIPhoneOS;
} // namespace engine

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
    // Null when the file gives no texture.
    ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override;
    ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1,
                                             bool flag2) override;
    void createMaterialRenderers() override;
};

// The driver over the GL context current on this thread, with one
// reference for the caller; null when no context is current.
IVideoDriver* createOpenGLES1Driver(const SEngineCreationParameters& params, io::IFileSystem* fileSystem,
                                    CEngineDeviceIPhoneOS* device);

} // namespace video
} // namespace engine
