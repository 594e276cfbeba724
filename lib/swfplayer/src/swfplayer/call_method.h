#pragma once
// Native code calling script functions: by value with the arguments already
// on the stack (events, Function.call, registered classes), and by name
// with an array of values or a printf-like format (the host's calls into
// its movies), which push the arguments, call, pop them and answer the
// result's text.

#include "base/tu_string.h"
#include "swfplayer/as_value.h"

#include <cstdarg>

namespace swfplayer {

class as_environment;
class as_object;

// Calls a function value whose arguments already lie on env's stack, argument
// k at first_arg - k; the caller pushed them and pops them afterwards.
// Answers the call's result, undefined when method is no function.
as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs, int first_arg);

// Calls the function that name (a variable or a path such as "a.b.f")
// reaches from env, with this_ptr as this and the nargs values of args;
// "undefined" when it reaches none or the function returns nothing.
tu_string call_method(as_environment* env, as_object* this_ptr, const tu_string& name, const as_value* args, int nargs);

// The same with the arguments given by fmt: "%d" an int, "%f" a double,
// "%s" a char text, "%ls" a wchar_t text; spaces, tabs and commas separate
// them. Anything else is logged and passed over. The answer stays valid
// until the next call.
const char* call_method_parsed(as_environment* env, as_object* this_ptr, const char* name, const char* fmt,
                               va_list args);

} // namespace swfplayer
