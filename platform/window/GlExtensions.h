#pragma once
// The GL ES extension functions of the current context, fetched when the
// context is made through its own loader (EGL or SDL). The engine's device
// is handed the same loader, so the shell and the driver call the same
// functions.

#include "glesext/GlesExtensions.h"

namespace platform {

class GlExtensions
{
public:
    using ProcLoader = glesext::ProcLoader;

    // Fills the table through the given loader (eglGetProcAddress by default).
    // Returns true when every entry point was found.
    static bool load(ProcLoader loader = nullptr);
    static const glesext::GlesExtensions& get() { return s_table; }
    // The loader of the last load, for the engine's device.
    static ProcLoader loader() { return s_loader; }

private:
    static glesext::GlesExtensions s_table;
    static ProcLoader s_loader;
};

} // namespace platform
