/*
 * Finds a call's arguments on the environment's stack, and its player and root through that
 * environment.
 */
#include "swfplayer/fn_call.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_value.h"
#include "swfplayer/player.h"

#include <cassert>

namespace swfplayer {

as_value& fn_call::arg(int n) const
{
    assert(env && n >= 0 && n < arg_count);
    return env->bottom(first_arg_index - n);
}

const as_value& fn_call::arg_or_undefined(int n) const
{
    // One shared undefined serves every missing argument, so the returned reference outlives the
    // call.
    static const as_value s_undefined;
    return n < arg_count ? arg(n) : s_undefined;
}

player* fn_call::get_player() const
{
    return env ? env->get_player() : nullptr;
}

root* fn_call::get_root() const
{
    player* p = get_player();
    return p ? p->get_root() : nullptr;
}

} // namespace swfplayer
