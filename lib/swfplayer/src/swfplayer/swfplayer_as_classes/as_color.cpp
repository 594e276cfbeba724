#include "swfplayer/swfplayer_as_classes/as_color.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void as_global_color_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Color");
}

} // namespace swfplayer
