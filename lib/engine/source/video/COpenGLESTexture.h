#pragma once
// The texture of the OpenGL ES 1.1 driver: a common GL texture that reports
// the driver's type, so the driver accepts it.

#include "video/CCommonGLTexture.h"

namespace engine {
namespace video {

class COpenGLESTexture : public CCommonGLTexture
{
public:
    using CCommonGLTexture::CCommonGLTexture;

    E_DRIVER_TYPE getDriverType() const override;
    // From the GL formats; 10 for formats without an engine counterpart.
    ECOLOR_FORMAT getColorFormat() const override;
};

} // namespace video
} // namespace engine
