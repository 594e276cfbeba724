/*
 * In builds without NDEBUG, a GlCallCheck asks for a GL error as it is destroyed, prints the call
 * with its place, and aborts the program.
 */
#include "glesext/GlCheck.h"

#ifndef NDEBUG

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>

namespace glesext {

namespace {

const char* errorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

} // namespace

GlCallCheck::~GlCallCheck()
{
    // glGetError also reports an error still pending from an earlier unchecked call, so the call
    // named in the message need not be the cause.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    std::fprintf(stderr, "%s (0x%04X) after %s at %s:%d\n", errorName(error), unsigned(error), m_call, m_file, m_line);
    std::abort();
}

} // namespace glesext

#endif
