/*
 * Gives callables a text form built from their address.
 */
#include "swfplayer/as_function.h"

#include <cstdio>

namespace swfplayer {

const char* as_function::to_string()
{
    // Static, so the returned pointer outlives the call.
    static char s_text[50];
    std::snprintf(s_text, sizeof s_text, "<function 0x%p>", static_cast<void*>(this));
    return s_text;
}

} // namespace swfplayer
