/*
 * Maps script member names and constructor arguments onto one colour transform, so that both paths
 * write the same floats. A name becomes a number from 1 to 9, and numbers up to 8 lead to a cell
 * of the transform through channel_value. The colour member is taken apart by set_rgb, and other
 * names go to the base object.
 */
#include "swfplayer/swfplayer_as_classes/as_color_transform.h"

#include "base/finite.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/swfplayer_as_classes/member_name_map.h"

namespace swfplayer {

namespace {

enum
{
    CHANNEL_MEMBERS = 8, // four multipliers (1-4), then four offsets (5-8)
    RGB = 9,
    MAX_CTOR_ARGUMENTS = 8
};

// The order fixes the numbers: the first name is member 1, so moving an entry redirects reads and
// writes to another channel.
const char* const s_member_names[] = { "redMultiplier",   "greenMultiplier", "blueMultiplier",
                                       "alphaMultiplier", "redOffset",       "greenOffset",
                                       "blueOffset",      "alphaOffset",     "rgb" };

int member_id(const tu_stringi& name)
{
    static member_name_map s_color_transform_member_map(s_member_names);
    return s_color_transform_member_map.find(name);
}

// Member 1-8 (and constructor argument 0-7): the multiplier or offset it names.
float& channel_value(cxform& cx, int id)
{
    // Column 0 holds multipliers and column 1 offsets, so id must be 1 to 8. For id 6, (6 - 1) % 4
    // is 1 and (6 - 1) / 4 is 1: the green offset.
    return cx.m_[(id - 1) % 4][(id - 1) / 4];
}

void set_rgb(cxform& cx, int rgb)
{
    for (int channel = 0; channel < 4; ++channel)
        cx.m_[channel][0] = 0;
    // For 0x336699 the offsets become 51, 102 and 153; bits above the low 24 are dropped.
    cx.m_[0][1] = float((rgb >> 16) & 0xFF);
    cx.m_[1][1] = float((rgb >> 8) & 0xFF);
    cx.m_[2][1] = float(rgb & 0xFF);
    cx.m_[3][1] = 255;
}

} // namespace

as_color_transform::as_color_transform(player* owner) : as_object(owner) { }

bool as_color_transform::get_member(const tu_stringi& name, as_value* result)
{
    const int id = member_id(name);
    if (id <= CHANNEL_MEMBERS)
        result->set_double(channel_value(m_cxform, id));
    else if (id == RGB)
        result->set_undefined();
    else
        return as_object::get_member(name, result);
    return true;
}

bool as_color_transform::set_member(const tu_stringi& name, const as_value& value)
{
    const int id = member_id(name);
    if (id <= CHANNEL_MEMBERS)
        channel_value(m_cxform, id) = finite_float(value.to_number());
    else if (id == RGB)
        set_rgb(m_cxform, value.to_int());
    else
        return as_object::set_member(name, value);
    return true;
}

void as_global_color_transform_ctor(const fn_call& fn)
{
    const smart_ptr<as_color_transform> made = new as_color_transform(fn.get_player());
    if (fn.arg_count <= MAX_CTOR_ARGUMENTS) {
        // Argument i is member i + 1; channels without an argument keep their initial value.
        for (int i = 0; i < fn.arg_count; ++i)
            channel_value(made->m_cxform, i + 1) = finite_float(fn.arg(i).to_number());
    }
    if (fn.result)
        fn.result->set_as_object(made.get_ptr());
}

} // namespace swfplayer
