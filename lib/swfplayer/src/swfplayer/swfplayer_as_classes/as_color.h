#pragma once
// The script Color: tints a display object through the multipliers of its
// colour transform, in colour units 0-255; offsets are never changed. It
// knows its target weakly (a dead one makes every method do nothing) and
// keeps the colour transform the target had when the Color was made, from
// which setTransform starts.

#include "swfplayer/as_object.h"
#include "swfplayer/character.h"
#include "swfplayer/cxform.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

struct fn_call;

class as_color : public as_object
{
public:
    as_color(player* owner, character* target);

    bool is(int class_code) const override { return class_code == AS_COLOR || as_object::is(class_code); }

    // Null once the target is gone.
    character* get_target() { return m_target.get_ptr(); }
    const cxform& get_saved_cxform() const { return m_saved_cxform; }

private:
    weak_ptr<character> m_target;
    cxform m_saved_cxform;
};

// Color(mc): one display object makes a Color; anything else answers nothing.
void as_global_color_ctor(const fn_call& fn);

} // namespace swfplayer
