#pragma once
// What the sources of COrvixGraphicsGL share: fixed-point conversions, the
// current GL colour.

#include "glesext/GlCheck.h"

#include <GLES/gl.h>

#include <cstdint>

namespace orvix {
namespace gl2d {

// Integer pixels to 16.16; values past the fixed-point range wrap.
inline GLfixed ToFixed(int value)
{
    return static_cast<GLfixed>(static_cast<uint32_t>(static_cast<int64_t>(value) * 65536));
}

// numerator / denominator in 16.16.
inline GLfixed FixedRatio(int numerator, int denominator)
{
    return static_cast<GLfixed>(static_cast<int64_t>(numerator) * 65536 / denominator);
}

// A colour channel 0-255 as the GL fixed value (c / 255) x 65536, truncated.
inline GLfixed ChannelToFixed(uint32_t channel)
{
    return static_cast<GLfixed>(channel * 65536 / 255);
}

// Sets the GL colour to an 0xAARRGGBB colour, its alpha divided by
// alphaDivisor.
inline void SetColor(uint32_t argb, int alphaDivisor = 1)
{
    GL_CHECK(glColor4x(ChannelToFixed(argb >> 16 & 0xFF), ChannelToFixed(argb >> 8 & 0xFF), ChannelToFixed(argb & 0xFF),
                       ChannelToFixed(argb >> 24) / alphaDivisor));
}

inline void SetWhite()
{
    GL_CHECK(glColor4x(0x10000, 0x10000, 0x10000, 0x10000));
}

} // namespace gl2d
} // namespace orvix
