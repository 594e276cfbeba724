/*
 * Turns texture bytes into a GL texture by two routes, a parsed atlas or a decoded picture, each
 * filling OvqTexturePixels for OVQUploadTexture. The image owns the texture name and deletes it on
 * destruction.
 */
#include "System/CGLImage.h"

#include "System/COrvixStream.h"
#include "System/OvqGtxParser.h"
#include "System/OvqPngDecoder.h"
#include "System/OvqTextureUpload.h"
#include "glesext/GlCheck.h"

#include <algorithm>
#include <vector>

namespace orvix {

CGLImage::CGLImage(COrvixStream& stream, bool flip, const char* name)
{
    std::vector<uint8_t> bytes(size_t(std::max(stream.GetLength() - stream.GetPosition(), 0)));
    // Shrinks the buffer to what was really read; a negative result counts as 0, so the parser
    // sees no unread bytes.
    bytes.resize(size_t(std::max(stream.Read(bytes.data(), int(bytes.size())), 0)));
    stream.Close();

    OvqTexturePixels pixels;
    // Returning here keeps m_bNull true and the texture 0.
    if (!OVQParseGtx(bytes.data(), int(bytes.size()), flip, OVQMaxTextureSize(), name, pixels))
        return;
    SetSize(pixels.width, pixels.height, pixels.pitch);
    m_format = pixels.format;
    m_bitsPerPixel = static_cast<uint8_t>(pixels.bitsPerPixel);
    m_texture = OVQUploadTexture(pixels, GL_NEAREST);
    m_bNull = false;
}

CGLImage::CGLImage(const char* png, int length, const char* what) : m_bNull(false)
{
    int width = 0, height = 0;
    m_texture = GenTextureFromPNGBuf(png, length, width, height, what);
    // Four bytes per RGBA pixel: a side of 64 gives a pitch of 256.
    SetSize(width, height, width * 4);
    m_format = GL_RGBA;
    m_bitsPerPixel = 32;
}

CGLImage::~CGLImage()
{
    if (m_texture != 0)
        GL_CHECK(glDeleteTextures(1, &m_texture));
}

GLuint CGLImage::GenTextureFromPNGBuf(const char* png, int length, int& width, int& height, const char* what)
{
    OvqTexturePixels pixels;
    if (!OVQDecodePng(reinterpret_cast<const uint8_t*>(png), length, what, pixels)) {
        width = height = OVQPictureTextureSide(0, 0);
        return 0;
    }
    width = pixels.width;
    height = pixels.height;
    return OVQUploadTexture(pixels, GL_LINEAR);
}

} // namespace orvix
