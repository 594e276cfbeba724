#include "swfplayer/swfplayer_as_classes/as_date.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void as_global_date_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Date");
}

} // namespace swfplayer
