#include "swfplayer/swfplayer_as_classes/as_global.h"

#include "swfplayer/as_value.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"
#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void as_global_trace(const fn_call& fn)
{
    // A missing argument reads as undefined, as every missing operand does.
    log_msg("%s\n", fn.arg_count > 0 ? fn.arg(0).to_string() : "undefined");
}

void as_global_assetpropflags(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "ASSetPropFlags");
}

void as_global_setinterval(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "setInterval");
}

void as_global_clearinterval(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "clearInterval");
}

void as_global_get_version(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "getVersion");
}

void as_global_parse_float(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "parseFloat");
}

void as_global_parse_int(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "parseInt");
}

void as_global_isnan(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "isNaN");
}

} // namespace swfplayer
