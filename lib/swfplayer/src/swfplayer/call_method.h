#pragma once

#include "swfplayer/as_value.h"

namespace swfplayer {

class as_environment;

// Calls a function value whose arguments already lie on env's stack, argument
// k at first_arg - k; the caller pushed them and pops them afterwards.
// Answers the call's result, undefined when method is no function.
as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs, int first_arg);

} // namespace swfplayer
