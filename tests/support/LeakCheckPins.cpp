/*
 * Walks the loaded modules and marks those named by an absolute path as not to be unloaded.
 */
#include "support/LeakCheckPins.h"

#include <dlfcn.h>
#include <link.h>

namespace testsupport {

void pinLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; another value would end it.
            return 0;
        },
        nullptr);
}

} // namespace testsupport
