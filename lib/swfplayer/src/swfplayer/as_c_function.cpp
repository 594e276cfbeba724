/*
 * Makes a native function pointer callable as a script object, handing each call's fn_call
 * straight to it; a null pointer makes the call do nothing.
 */
#include "swfplayer/as_c_function.h"

namespace swfplayer {

as_c_function::as_c_function(player* owner, native_function native) : as_function(owner), m_native(native)
{
    builtin_member("prototype", as_value(new as_object(owner)));
}

void as_c_function::operator()(const fn_call& fn)
{
    if (m_native)
        m_native(fn);
}

as_value native_value(player* owner, native_function native)
{
    return as_value(new as_c_function(owner, native));
}

} // namespace swfplayer
