/*
 * Lets a script send a focus event to a display object through setFocus, which resolves its
 * argument in the caller's environment and answers whether that found a display object.
 */
#include "swfplayer/swfplayer_as_classes/as_selection.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/event_id.h"
#include "swfplayer/fn_call.h"

namespace swfplayer {

namespace {

// True when the target (an object or a path) is a display object.
void as_selection_setfocus(const fn_call& fn)
{
    if (!fn.this_object || !fn.this_object->is(AS_SELECTION))
        return;
    as_object* target = fn.arg_count > 0 && fn.env ? fn.env->find_target(fn.arg(0)) : nullptr;
    const bool focused = target && target->is(CHARACTER);
    if (focused) {
        // The event may run script that drops the last other reference to the target, so this one
        // keeps it alive until on_event returns.
        const smart_ptr<as_object> held = target;
        held->on_event(event_id(event_id::SETFOCUS));
    }
    if (fn.result)
        fn.result->set_bool(focused);
}

} // namespace

as_selection::as_selection(player* owner) : as_object(owner)
{
    builtin_member("setFocus", native_value(owner, as_selection_setfocus));
}

as_object* selection_init(player* owner)
{
    return new as_selection(owner);
}

} // namespace swfplayer
