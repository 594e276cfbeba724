/*
 * Implements a two-float point for scripts. Arithmetic reads the operands' m_point directly: add
 * and subtract answer a new point, while normalize changes its own in place. Property access
 * handles the coordinates and the length itself and leaves other names to as_object.
 */
#include "swfplayer/swfplayer_as_classes/as_point.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/fn_call.h"

#include <cmath>

namespace swfplayer {

namespace {

as_point* point_of(as_object* object)
{
    return object && object->is(AS_POINT) ? static_cast<as_point*>(object) : nullptr;
}

// Answers the new point in the result.
void set_new_point(const fn_call& fn, float x, float y)
{
    const smart_ptr<as_point> result = new as_point(fn.get_player(), x, y);
    if (fn.result)
        fn.result->set_as_object(result.get_ptr());
}

// One body serves both operations, with Sign 1 for add and -1 for subtract: (5, 7) minus (2, 3)
// gives (3, 4). Unless both operands are points, the result is left untouched.
template <int Sign>
void point_add(const fn_call& fn)
{
    as_point* self = point_of(fn.this_object);
    as_point* other = fn.arg_count > 0 ? point_of(fn.arg(0).to_object()) : nullptr;
    if (self && other)
        set_new_point(fn, self->m_point.m_x + Sign * other->m_point.m_x, self->m_point.m_y + Sign * other->m_point.m_y);
}

// Scales to the length given; 0 leaves the point as it is.
void point_normalize(const fn_call& fn)
{
    as_point* self = point_of(fn.this_object);
    if (!self || fn.arg_count < 1)
        return;
    // The conversion to float comes before the zero test, so a length too small for a float, such
    // as 1e-50, also leaves the point alone.
    const float length = float(fn.arg(0).to_number());
    if (length == 0)
        return;
    point& p = self->m_point;
    // For (3, 4) and a length of 10 the factor is 10 / 5 = 2, which gives (6, 8). A negative
    // length also turns the point round.
    const float factor = float(length / std::sqrt(double(p.m_x * p.m_x + p.m_y * p.m_y)));
    p.m_x *= factor;
    p.m_y *= factor;
}

} // namespace

as_point::as_point(player* owner, float x, float y) : as_object(owner), m_point(x, y)
{
    builtin_member("add", native_value(owner, point_add<1>));
    builtin_member("subtract", native_value(owner, point_add<-1>));
    builtin_member("normalize", native_value(owner, point_normalize));
}

bool as_point::get_member(const tu_stringi& name, as_value* result)
{
    if (name == "x")
        result->set_double(m_point.m_x);
    else if (name == "y")
        result->set_double(m_point.m_y);
    else if (name == "length")
        result->set_double(m_point.get_length());
    else
        return as_object::get_member(name, result);
    return true;
}

bool as_point::set_member(const tu_stringi& name, const as_value& value)
{
    if (name == "x")
        m_point.m_x = float(value.to_number());
    else if (name == "y")
        m_point.m_y = float(value.to_number());
    else
        return as_object::set_member(name, value);
    return true;
}

void as_global_point_ctor(const fn_call& fn)
{
    const bool given = fn.arg_count == 2;
    set_new_point(fn, given ? float(fn.arg(0).to_number()) : 0.0f, given ? float(fn.arg(1).to_number()) : 0.0f);
}

} // namespace swfplayer
