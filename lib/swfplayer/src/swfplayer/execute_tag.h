#pragma once
// Base of the control tags a movie definition keeps per frame and a clip
// runs when it reaches the frame (placing, removing, actions, background).

#include "base/hook_allocated.h"

namespace swfplayer {

class character;

class execute_tag : public hook_allocated
{
public:
    virtual ~execute_tag() = default;

    virtual void execute(character* /*m*/) { }
    // Applies the tag as a state change during a goto.
    virtual void execute_state(character* /*m*/) { }
    // Undoes the tag when a goto goes backwards.
    virtual void execute_state_reverse(character* m, int /*frame*/) { execute_state(m); }
    virtual bool is_remove_tag() const { return false; }
    virtual bool is_action_tag() const { return false; }
    // depth * 65536 + character id for tags that add or replace, else -1.
    virtual int get_depth_id_of_replace_or_add_tag() const { return -1; }
    virtual int get_depth() const { return -1; }
    virtual int get_action_offset() const { return -1; }
    virtual bool is_place_tag() const { return false; }
};

} // namespace swfplayer
