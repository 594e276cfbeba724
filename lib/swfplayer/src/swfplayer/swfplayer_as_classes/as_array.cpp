#include "swfplayer/swfplayer_as_classes/as_array.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void as_array_tostring(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Array.toString");
}

void as_array_push(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Array.push");
}

void as_array_pop(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Array.pop");
}

void as_global_array_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "Array");
}

} // namespace swfplayer
