#pragma once
// What the platform's GL drawing does alike with its textures: sizes padded
// to powers of two (GL ES 1.1 asks for them), new textures filtered
// linearly and clamped at their edges, and filters set only when they change.

#include "glesext/GlCheck.h"

#include <GLES/gl.h>

namespace platform {

// The smallest power of two at least `size`.
inline int PowerOfTwo(int size)
{
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

// A new texture, bound to GL_TEXTURE_2D, filtered linearly and clamped.
inline GLuint NewClampedTexture()
{
    GLuint texture = 0;
    GL_CHECK(glGenTextures(1, &texture));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    return texture;
}

// Gives the bound texture `filter` for minifying and magnifying, unless
// `current`, the filter it was last given, is that one already.
inline void SetFilter(GLint filter, GLint& current)
{
    if (filter == current)
        return;
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    current = filter;
}

} // namespace platform
