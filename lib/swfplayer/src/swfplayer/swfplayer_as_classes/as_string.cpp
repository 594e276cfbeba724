#include "swfplayer/swfplayer_as_classes/as_string.h"

#include "swfplayer/as_value.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void string_length(const fn_call& fn)
{
    if (fn.result && fn.this_value)
        fn.result->set_double(fn.this_value->to_tu_string().length());
}

void string_to_string(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.toString");
}

void string_from_char_code(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.fromCharCode");
}

void string_char_code_at(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.charCodeAt");
}

void string_concat(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.concat");
}

void string_index_of(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.indexOf");
}

void string_last_index_of(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.lastIndexOf");
}

void string_slice(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.slice");
}

void string_split(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.split");
}

void string_substring(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.substring");
}

void string_substr(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.substr");
}

void string_to_lowercase(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.toLowerCase");
}

void string_to_uppercase(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.toUpperCase");
}

void string_char_at(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String.charAt");
}

void as_global_string_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "String");
}

} // namespace swfplayer
