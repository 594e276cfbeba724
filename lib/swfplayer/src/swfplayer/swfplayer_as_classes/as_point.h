#pragma once
// The script flash.geom.Point: x and y as floats (names without case), a
// computed length, and add, subtract and normalize. Conversions into x and y
// are not guarded: a NaN stays a NaN.

#include "swfplayer/as_object.h"
#include "swfplayer/point.h"

namespace swfplayer {

struct fn_call;

class as_point : public as_object
{
public:
    as_point(player* owner, float x, float y);

    bool is(int class_code) const override { return class_code == AS_POINT || as_object::is(class_code); }
    // x and y; a length written goes to an ordinary member, read back as
    // the computed length still.
    bool get_member(const tu_stringi& name, as_value* result) override;
    bool set_member(const tu_stringi& name, const as_value& value) override;

    point m_point;
};

// Point(x, y); any other argument count makes (0, 0).
void as_global_point_ctor(const fn_call& fn);

} // namespace swfplayer
