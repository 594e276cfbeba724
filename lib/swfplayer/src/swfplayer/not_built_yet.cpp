/*
 * Limits a message to once per flag, which the caller keeps between calls.
 */
#include "swfplayer/not_built_yet.h"

#include "swfplayer/log.h"

namespace swfplayer {

void log_not_built_yet(bool* logged, const char* name)
{
    if (*logged)
        return;
    *logged = true;
    log_msg("%s: not built yet\n", name);
}

} // namespace swfplayer
