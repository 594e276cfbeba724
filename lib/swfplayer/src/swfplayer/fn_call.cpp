#include "swfplayer/fn_call.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/player.h"

#include <cassert>

namespace swfplayer {

as_value& fn_call::arg(int n) const
{
    assert(env && n >= 0 && n < arg_count);
    return env->bottom(first_arg_index - n);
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
