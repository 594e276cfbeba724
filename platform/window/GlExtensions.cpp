/*
 * Fills a process-wide table of extension functions and remembers the loader used, even when
 * loading fails.
 */
#include "platform/window/GlExtensions.h"

namespace platform {

glesext::GlesExtensions GlExtensions::s_table;
GlExtensions::ProcLoader GlExtensions::s_loader = nullptr;

bool GlExtensions::load(ProcLoader loader)
{
    s_loader = loader ? loader : glesext::eglLoader;
    return s_table.load(s_loader);
}

} // namespace platform
