/*
 * The default link hook writes the link to the trace and opens nothing.
 */
#include "VUV/VUVHooks.h"

#include "VUV/VUVTrace.h"

namespace vuv {

void VUVHooks::openUrl(const char* url, bool showOnly, int failText)
{
    (void)failText;
    trace(16, "no catalogue to open %s%s\n", url, showOnly ? " (shown only)" : "");
}

} // namespace vuv
