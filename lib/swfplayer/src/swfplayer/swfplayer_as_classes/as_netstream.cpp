#include "swfplayer/swfplayer_as_classes/as_netstream.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void as_global_netstream_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "NetStream");
}

} // namespace swfplayer
