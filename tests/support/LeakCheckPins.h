#pragma once

namespace testsupport {

// Keeps every shared library loaded now from being unloaded at exit. Mesa
// loads its driver with dlopen and unloads it before LeakSanitizer runs, which
// leaves the driver's own small leaks unattributed and impossible to suppress;
// pinned, they carry the module names that tests/lsan.supp lists.
void pinLoadedLibraries();

} // namespace testsupport
