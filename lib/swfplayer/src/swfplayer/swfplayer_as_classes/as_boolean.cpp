#include "swfplayer/swfplayer_as_classes/as_boolean.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void as_boolean_to_string(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Boolean.toString");
}

void as_boolean_valueof(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Boolean.valueOf");
}

void as_global_boolean_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Boolean");
}

} // namespace swfplayer
