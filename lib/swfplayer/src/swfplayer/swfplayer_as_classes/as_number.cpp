#include "swfplayer/swfplayer_as_classes/as_number.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void as_number_to_string(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Number.toString");
}

void as_number_valueof(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Number.valueOf");
}

void as_global_number_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Number");
}

} // namespace swfplayer
