/*
 * Builds the objects through which a script reaches MouseEvent.CLICK: event_init makes the outer
 * one and attaches what mouse_event_init returns, both for the same player.
 */
#include "swfplayer/swfplayer_as_classes/as_event.h"

#include "swfplayer/swfplayer_as_classes/as_mouse_event.h"

namespace swfplayer {

as_object* event_init(player* owner)
{
    as_event* events = new as_event(owner);
    events->builtin_member("MouseEvent", as_value(mouse_event_init(owner)));
    return events;
}

as_object* mouse_event_init(player* owner)
{
    as_mouse_event* names = new as_mouse_event(owner);
    names->builtin_member("CLICK", as_value("click"));
    return names;
}

} // namespace swfplayer
