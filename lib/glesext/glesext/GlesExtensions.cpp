/*
 * Looks up the extension functions by name, through the caller's loader or EGL's, and keeps the
 * table only when complete.
 */
#include "glesext/GlesExtensions.h"

#include <EGL/egl.h>

namespace glesext {

void* eglLoader(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

bool GlesExtensions::load(ProcLoader loader)
{
    *this = GlesExtensions();
    if (!loader)
        loader = eglLoader;
    bool all = true;
#define GLES_EXTENSION_ENTRY(Type, member, name)                                                                       \
    member = reinterpret_cast<Type>(loader(name));                                                                     \
    all = all && member != nullptr;
#include "glesext/GlesExtensionEntryPoints.h"
#undef GLES_EXTENSION_ENTRY
    // hasFramebufferObject() tests genFramebuffers alone, so one missing entry has to clear those
    // already found.
    if (!all)
        *this = GlesExtensions();
    return all;
}

} // namespace glesext
