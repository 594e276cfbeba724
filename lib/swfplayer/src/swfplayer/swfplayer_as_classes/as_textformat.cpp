#include "swfplayer/swfplayer_as_classes/as_textformat.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void as_global_textformat_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "TextFormat");
}

} // namespace swfplayer
