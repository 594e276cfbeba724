/*
 * Writes the text form or truth value of a script boolean into the caller's result slot, if there
 * is one.
 */
#include "swfplayer/swfplayer_as_classes/as_boolean.h"

#include "swfplayer/as_value.h"
#include "swfplayer/fn_call.h"

namespace swfplayer {

void as_boolean_to_string(const fn_call& fn)
{
    if (fn.result)
        fn.result->set_string(fn.this_value && fn.this_value->to_bool() ? "true" : "false");
}

void as_boolean_valueof(const fn_call&) { }

void as_global_boolean_ctor(const fn_call& fn)
{
    // Boolean() without arguments, or with two or more, gives false.
    if (fn.result)
        fn.result->set_bool(fn.arg_count == 1 && fn.arg(0).to_bool());
}

} // namespace swfplayer
