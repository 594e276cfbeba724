#pragma once
// The Selection singleton of a player's _global object. setFocus only sends
// the target display object its onSetFocus event: the root's focus stays.

#include "swfplayer/as_object.h"

namespace swfplayer {

class as_selection : public as_object
{
public:
    explicit as_selection(player* owner);

    bool is(int class_code) const override { return class_code == AS_SELECTION || as_object::is(class_code); }
};

as_object* selection_init(player* owner);

} // namespace swfplayer
