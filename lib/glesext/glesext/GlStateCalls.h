#pragma once
// Small GL calls shared by the code that puts back GL state other drawing
// changed: each sets one piece of state from a value read before.

#include "glesext/GlCheck.h"

#include <GLES/gl.h>

namespace glesext {

inline void setCapability(GLenum name, GLboolean enabled)
{
    if (enabled)
        GL_CHECK(glEnable(name));
    else
        GL_CHECK(glDisable(name));
}

inline void setClientState(GLenum array, GLboolean enabled)
{
    if (enabled)
        GL_CHECK(glEnableClientState(array));
    else
        GL_CHECK(glDisableClientState(array));
}

// Leaves the matrix mode at mode.
inline void loadMatrix(GLenum mode, const GLfloat* matrix)
{
    GL_CHECK(glMatrixMode(mode));
    GL_CHECK(glLoadMatrixf(matrix));
}

} // namespace glesext
