/*
 * Ties the common GL texture to the ES driver's type and translates its GL formats into engine
 * colour formats.
 */
#include "video/COpenGLESTexture.h"

#include "video/COpenGLESDriver.h"

namespace engine {
namespace video {

E_DRIVER_TYPE COpenGLESTexture::getDriverType() const
{
    return COpenGLESDriver::OpenGLESDriverType;
}

ECOLOR_FORMAT COpenGLESTexture::getColorFormat() const
{
    if (InternalFormat == GL_RGB)
        return PixelType == GL_UNSIGNED_SHORT_5_6_5 ? ECF_R5G6B5
                                                    : (PixelType == GL_UNSIGNED_BYTE ? ECF_R8G8B8 : ECOLOR_FORMAT(10));
    // GL_RGBA with 5_5_5_1 pixels gives ECF_A1R5G5B5, whereas 4_4_4_4 pixels match neither test
    // and give 10.
    if (InternalFormat == GL_RGBA)
        return PixelType == GL_UNSIGNED_SHORT_5_5_5_1
            ? ECF_A1R5G5B5
            : (PixelType == GL_UNSIGNED_BYTE ? ECF_A8R8G8B8 : ECOLOR_FORMAT(10));
    return InternalFormat == GL_ALPHA ? ECF_A8 : ECOLOR_FORMAT(10);
}

} // namespace video
} // namespace engine
