/*
 * Gives scripts an object through which they set a display object's colours. Member names are
 * turned into numbers by member_id, and the number decides whether the access is handled here or
 * passed to as_object. A colour assignment is kept and reaches the target at once through
 * set_color_transform; reading answers the kept object and does not ask the target.
 */
#include "swfplayer/swfplayer_as_classes/as_transform.h"

#include "swfplayer/character.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/swfplayer_as_classes/as_color_transform.h"
#include "swfplayer/swfplayer_as_classes/member_name_map.h"

namespace swfplayer {

namespace {

// These numbers are positions in s_member_names counted from 1, so the two must change together.
enum
{
    COLOR_TRANSFORM = 1,
    LAST_MEMBER = 5 // 2-5 read as undefined and ignore writes
};

const char* const s_member_names[] = { "colorTransform", "concatenatedColorTransform", "matrix", "concatenatedMatrix",
                                       "pixelBounds" };

int member_id(const tu_stringi& name)
{
    // Static, so all transforms share one map, filled on the first look-up.
    static member_name_map s_transform_member_map(s_member_names);
    return s_transform_member_map.find(name);
}

} // namespace

as_transform::as_transform(player* owner, character* target) : as_object(owner), m_target(target) { }

// Defined here because the header only declares the held classes, and releasing them needs their
// full types.
as_transform::~as_transform() = default;

bool as_transform::get_member(const tu_stringi& name, as_value* result)
{
    const int id = member_id(name);
    // Null until a ColorTransform has been assigned.
    if (id == COLOR_TRANSFORM)
        result->set_as_object(m_color_transform.get_ptr());
    else if (id <= LAST_MEMBER)
        result->set_undefined();
    else
        return as_object::get_member(name, result);
    return true;
}

bool as_transform::set_member(const tu_stringi& name, const as_value& value)
{
    const int id = member_id(name);
    if (id == COLOR_TRANSFORM)
        set_color_transform(value);
    else if (id > LAST_MEMBER)
        return as_object::set_member(name, value);
    // Ignored writes to members 2 to 5 also answer true, so they count as handled.
    return true;
}

// A value that is no ColorTransform is kept as null and leaves the display object's colours.
void as_transform::set_color_transform(const as_value& value)
{
    as_object* object = value.to_object();
    m_color_transform = object && object->is(AS_COLOR_TRANSFORM) ? static_cast<as_color_transform*>(object) : nullptr;
    if (m_color_transform && m_target)
        m_target->set_cxform(m_color_transform->m_cxform);
}

void as_transform::trace_refs(const reference_cut& cut, array<as_object*>* pending)
{
    as_object::trace_refs(cut, pending);
    // Both held objects are reported, so that the reference trace can follow them from here.
    trace_held(&m_color_transform, cut, pending);
    trace_held(&m_target, cut, pending);
}

void as_global_transform_ctor(const fn_call& fn)
{
    if (fn.arg_count != 1 || !fn.result)
        return;
    as_object* object = fn.arg(0).to_object();
    // The type test must come before the cast to character.
    if (object && object->is(CHARACTER)) {
        const smart_ptr<as_transform> made = new as_transform(fn.get_player(), static_cast<character*>(object));
        fn.result->set_as_object(made.get_ptr());
    } else {
        fn.result->set_as_object(nullptr);
    }
}

} // namespace swfplayer
