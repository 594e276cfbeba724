#pragma once
// The mouse event names of flash.Events.MouseEvent.

#include "swfplayer/swfplayer_as_classes/as_event.h"

namespace swfplayer {

class as_mouse_event : public as_event
{
public:
    explicit as_mouse_event(player* owner) : as_event(owner) { }

    bool is(int class_code) const override { return class_code == AS_MOUSE_EVENT || as_event::is(class_code); }
};

as_object* mouse_event_init(player* owner);

} // namespace swfplayer
