#pragma once
// The OpenGL ES 1.1 extension functions. GL ES 1.1 libraries need not export
// them (Mesa's libGLESv1_CM exports only the core functions), so whoever made
// the context fetches them through its loader: eglGetProcAddress or
// SDL_GL_GetProcAddress. The engine's driver and the platform's views fill
// tables of this one type, from one list, through the same loader.

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace glesext {

// Finds a GL function by its exported name; null when there is none.
using ProcLoader = void* (*)(const char* name);

// EGL's own loader (eglGetProcAddress), for whoever holds none: every
// context here is made through EGL or shares its dispatch (SDL's).
void* eglLoader(const char* name);

struct GlesExtensions
{
    // Fills every entry through loader, EGL's when null, so that a table is
    // filled however its context was made. Returns true when every entry was
    // found; otherwise the table is left empty, so no caller uses half an
    // extension.
    bool load(ProcLoader loader);

    bool hasFramebufferObject() const { return genFramebuffers != nullptr; }

#define GLES_EXTENSION_ENTRY(Type, member, name) Type member = nullptr;
#include "glesext/GlesExtensionEntryPoints.h"
#undef GLES_EXTENSION_ENTRY
};

} // namespace glesext
