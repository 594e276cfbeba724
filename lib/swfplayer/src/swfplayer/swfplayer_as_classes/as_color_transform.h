#pragma once
// The script flash.geom.ColorTransform over the player's colour transform:
// the four multipliers and four offsets as members (names without case,
// writes guarded), and "rgb", which only writes: it makes the colour the
// offsets with every multiplier 0.

#include "swfplayer/as_object.h"
#include "swfplayer/cxform.h"

namespace swfplayer {

struct fn_call;

class as_color_transform : public as_object
{
public:
    explicit as_color_transform(player* owner);

    bool is(int class_code) const override { return class_code == AS_COLOR_TRANSFORM || as_object::is(class_code); }
    bool get_member(const tu_stringi& name, as_value* result) override;
    bool set_member(const tu_stringi& name, const as_value& value) override;

    cxform m_cxform;
};

// ColorTransform(rm, gm, bm, am, ro, go, bo, ao): the arguments given set
// their values, guarded; more than eight set none.
void as_global_color_transform_ctor(const fn_call& fn);

} // namespace swfplayer
