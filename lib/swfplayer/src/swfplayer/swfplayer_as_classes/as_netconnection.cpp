/*
 * Gives scripts a NetConnection object whose connect member only inspects its argument and reports
 * a boolean.
 */
#include "swfplayer/swfplayer_as_classes/as_netconnection.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/fn_call.h"

namespace swfplayer {

namespace {

void as_netconnection_connect(const fn_call& fn)
{
    // A null argument counts as an object but yields no object pointer. The count is tested first,
    // so connect() answers false without reading arg(0).
    const bool local = fn.arg_count == 1 && fn.arg(0).is_object() && !fn.arg(0).to_object();
    if (fn.result)
        fn.result->set_bool(local);
}

} // namespace

as_netconnection::as_netconnection(player* owner) : as_object(owner)
{
    set_member("connect", native_value(owner, as_netconnection_connect));
}

void as_global_netconnection_ctor(const fn_call& fn)
{
    player* owner = fn.get_player();
    if (!owner)
        return;
    const smart_ptr<as_netconnection> connection = new as_netconnection(owner);
    if (fn.result)
        fn.result->set_as_object(connection.get_ptr());
}

} // namespace swfplayer
