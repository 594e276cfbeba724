#pragma once
// An overlay image: one GL texture with its size. The 2D layer draws regions
// of it, dividing texture coordinates by the width and height.

#include <GLES/gl.h>

#include <cstdint>

namespace orvix {

class COrvixImage
{
public:
    virtual ~COrvixImage() = default;

    // Stores the size and its code: log2(pitch) in the low nibble and
    // log2(height) in the high one when both are powers of two (and fit a
    // nibble), else 255.
    void SetSize(int width, int height, int pitch);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPitch() const { return m_pitch; }
    int GetSizeCode() const { return m_sizeCode; }
    int GetFormat() const { return m_format; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    // 0 for no texture.
    GLuint GetTexture() const { return m_texture; }

protected:
    COrvixImage() = default;
    COrvixImage(const COrvixImage&) = delete;
    COrvixImage& operator=(const COrvixImage&) = delete;

    int m_format = 0; // the texture's GL internal format
    uint8_t m_bitsPerPixel = 0;
    uint8_t m_sizeCode = 255;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    int m_pitch = 0; // bytes of one stored row
    GLuint m_texture = 0;
};

} // namespace orvix
