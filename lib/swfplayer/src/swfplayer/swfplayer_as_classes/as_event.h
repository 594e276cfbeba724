#pragma once
// The event-name package of flash.Events: its member MouseEvent holds the
// mouse event names (CLICK is "click").

#include "swfplayer/as_object.h"

namespace swfplayer {

class as_event : public as_object
{
public:
    explicit as_event(player* owner) : as_object(owner) { }

    bool is(int class_code) const override { return class_code == AS_EVENT || as_object::is(class_code); }
};

as_object* event_init(player* owner);

} // namespace swfplayer
