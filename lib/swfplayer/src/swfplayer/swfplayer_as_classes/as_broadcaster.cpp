/*
 * Gives script objects a listener list and the methods that work on it. The list is looked up by
 * its member name on each call, so the methods follow whatever _listeners holds at that moment and
 * do nothing when it is not a listener list.
 */
#include "swfplayer/swfplayer_as_classes/as_broadcaster.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/call_method.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/swfplayer_as_classes/as_listener.h"

namespace swfplayer {

namespace {

// The list of the broadcaster this is; null when it has none.
listener* this_listeners(const fn_call& fn)
{
    as_value list;
    if (!fn.this_object || !fn.this_object->get_member("_listeners", &list))
        return nullptr;
    as_object* object = list.to_object();
    return object && object->is(AS_LISTENER) ? &static_cast<as_listener*>(object)->get_listeners() : nullptr;
}

void as_broadcast_addlistener(const fn_call& fn)
{
    listener* listeners = this_listeners(fn);
    if (listeners && fn.arg_count > 0)
        listeners->add(fn.arg(0).to_object());
}

void as_broadcast_removelistener(const fn_call& fn)
{
    listener* listeners = this_listeners(fn);
    if (listeners && fn.arg_count > 0)
        listeners->remove(fn.arg(0).to_object());
}

// The remaining arguments stay where the caller put them on the stack.
void as_broadcast_sendmessage(const fn_call& fn)
{
    listener* listeners = this_listeners(fn);
    if (!listeners || fn.arg_count < 1 || !fn.env)
        return;
    const tu_stringi name = fn.arg(0).to_tu_stringi();
    listeners->call_each([&fn, &name](as_object* object) {
        as_value method;
        // Arguments run downwards on the stack and the first is the message name. With 3 arguments
        // starting at index 9, the listener's method gets 2 starting at 8, with the listener as
        // its this. Listeners without a function of that name are skipped.
        if (object->get_member(name, &method) && method.is_function())
            call_method(method, fn.env, as_value(object), fn.arg_count - 1, fn.first_arg_index - 1);
    });
}

void as_broadcaster_initialize(const fn_call& fn)
{
    as_object* object = fn.arg_count == 1 ? fn.arg(0).to_object() : nullptr;
    if (!object)
        return;
    // A second initialize on the same object puts an empty list here, so listeners added before no
    // longer hear its messages.
    object->set_member("_listeners", as_value(new as_listener(fn.get_player())));
    object->set_member("addListener", native_value(fn.get_player(), as_broadcast_addlistener));
    object->set_member("removeListener", native_value(fn.get_player(), as_broadcast_removelistener));
    object->set_member("broadcastMessage", native_value(fn.get_player(), as_broadcast_sendmessage));
}

} // namespace

as_object* broadcaster_init(player* owner)
{
    as_object* broadcaster = new as_object(owner);
    broadcaster->builtin_member("initialize", native_value(owner, as_broadcaster_initialize));
    return broadcaster;
}

} // namespace swfplayer
