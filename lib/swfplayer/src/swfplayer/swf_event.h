#pragma once
// One clip event of a PlaceObject2 or PlaceObject3 record: the event and the
// script function that answers it. The place record that read it owns it;
// a placed clip takes the handler as the member named after the event.

#include "base/hook_allocated.h"
#include "swfplayer/as_value.h"
#include "swfplayer/event_id.h"

namespace swfplayer {

struct swf_event : public hook_allocated
{
    swf_event(const event_id& event, const as_value& handler) : m_event(event), m_handler(handler) { }

    event_id m_event;
    as_value m_handler;
};

} // namespace swfplayer
