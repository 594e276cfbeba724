#pragma once
// The _listeners object of a broadcaster: a weak list whose members are read
// as "length" (the live entries) and as positions ("0", "1" ...) among the
// live entries; for..in yields the positions.

#include "swfplayer/as_object.h"
#include "swfplayer/listener.h"

namespace swfplayer {

class as_listener : public as_object
{
public:
    explicit as_listener(player* owner);

    bool is(int class_code) const override { return class_code == AS_LISTENER || as_object::is(class_code); }
    // Always found: a position without a live entry reads as null.
    bool get_member(const tu_stringi& name, as_value* result) override;
    void enumerate(as_environment* env) override;

    listener& get_listeners() { return m_listeners; }

private:
    listener m_listeners;
};

} // namespace swfplayer
