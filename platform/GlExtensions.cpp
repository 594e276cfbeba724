/*
 * Fills a static table of GL entry points through the caller's lookup function, or through EGL's
 * when none is given, and remembers which was used.
 */
#include "platform/GlExtensions.h"

#include <EGL/egl.h>

namespace platform {

glesext::GlesExtensions GlExtensions::s_table;
GlExtensions::ProcLoader GlExtensions::s_loader = nullptr;

namespace {
void* eglLoader(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}
} // namespace

bool GlExtensions::load(ProcLoader loader)
{
    s_loader = loader ? loader : eglLoader;
    return s_table.load(s_loader);
}

} // namespace platform
