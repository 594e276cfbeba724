#include "swfplayer/call_method.h"

#include "swfplayer/as_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs, int first_arg)
{
    as_value result;
    if (as_function* function = method.to_function()) {
        // The call may overwrite the value that held the function.
        smart_ptr<as_function> hold(function);
        (*function)(fn_call(&result, this_value.to_object(), &this_value, env, nargs, first_arg));
    }
    return result;
}

} // namespace swfplayer
