/*
 * Logs that video needs FFMPEG and leaves the call's result untouched.
 */
#include "swfplayer/swfplayer_as_classes/as_netstream.h"

#include "swfplayer/log.h"

namespace swfplayer {

void as_global_netstream_ctor(const fn_call&)
{
    log_error("video requires FFMPEG library\n");
}

} // namespace swfplayer
