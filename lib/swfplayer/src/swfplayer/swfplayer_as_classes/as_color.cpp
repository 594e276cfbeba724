/*
 * Lets scripts read and change the colour multipliers of a character through a separate colour
 * object. Each native first finds the target and does nothing when there is none. Setters work on
 * a copy of a colour transform and hand it back whole, so the parts they don't touch are kept.
 */
#include "swfplayer/swfplayer_as_classes/as_color.h"

#include "base/finite.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/fn_call.h"

#include <cmath>
#include <cstdint>

namespace swfplayer {

namespace {

const char* const s_transform_keys[4][2] = { { "ra", "rb" }, { "ga", "gb" }, { "ba", "bb" }, { "aa", "ab" } };

// The live target of a Color this; null otherwise.
character* this_target(const fn_call& fn)
{
    if (!fn.this_object || !fn.this_object->is(AS_COLOR))
        return nullptr;
    return static_cast<as_color*>(fn.this_object)->get_target();
}

// A multiplier in colour units: kept to its low 8 bits, so 2 reads as 254.
// In float, so that v / 255 reads back as v.
unsigned colour_units(float multiplier)
{
    const float units = std::ceil(multiplier * 255.0f);
    // Zero, negative, NaN and infinite values give 0, which also keeps the conversion to unsigned
    // within range. A multiplier of 0.5 is 127.5, rounded up to 128.
    return units > 0 && units <= 3.4028235e38f ? unsigned(std::fmod(units, 256.0f)) : 0u;
}

void color_get_rgb(const fn_call& fn)
{
    character* target = this_target(fn);
    if (!target || !fn.result)
        return;
    const cxform& cx = target->get_cxform();
    // Red 255, green 128 and blue 0 pack to 16744448, which is 0xFF8000.
    fn.result->set_double(colour_units(cx.m_[0][0]) * 65536 + colour_units(cx.m_[1][0]) * 256 +
                          colour_units(cx.m_[2][0]));
}

void color_set_rgb(const fn_call& fn)
{
    character* target = this_target(fn);
    if (!target || fn.arg_count < 1)
        return;
    const int rgb = fn.arg(0).to_int();
    // Starting from the current transform keeps alpha and the offsets. 0xFF8000 sets red to 1,
    // green to 128 / 255 and blue to 0.
    cxform cx = target->get_cxform();
    cx.m_[0][0] = float((rgb >> 16) & 0xFF) / 255.0f;
    cx.m_[1][0] = float((rgb >> 8) & 0xFF) / 255.0f;
    cx.m_[2][0] = float(rgb & 0xFF) / 255.0f;
    target->set_cxform(cx);
}

void color_get_transform(const fn_call& fn)
{
    character* target = this_target(fn);
    if (!target)
        return;
    const cxform& cx = target->get_cxform();
    const smart_ptr<as_object> transform = new as_object(fn.get_player());
    for (int channel = 0; channel < 4; ++channel) {
        // Both keys come from the same rounded multiplier, not from the offsets: 0.5 gives 128
        // units, so "ra" is about 50.2 and "rb" is 128.
        const unsigned units = colour_units(cx.m_[channel][0]);
        transform->set_member(s_transform_keys[channel][0], as_value(float(units) / 255.0f * 100.0f));
        transform->set_member(s_transform_keys[channel][1], as_value(int(units)));
    }
    if (fn.result)
        fn.result->set_as_object(transform.get_ptr());
}

// From the saved colour transform: a percentage of the saved multiplier
// (first key) or colour units (second key) per channel; offsets as saved.
void color_set_transform(const fn_call& fn)
{
    character* target = this_target(fn);
    as_object* transform = fn.arg_count > 0 ? fn.arg(0).to_object() : nullptr;
    if (!target || !transform)
        return;
    // Starting from the saved transform keeps repeated calls from piling up: "ra" of 50 set twice
    // gives half the saved red, not a quarter. The cast holds because this_target found a Color.
    cxform cx = static_cast<as_color*>(fn.this_object)->get_saved_cxform();
    for (int channel = 0; channel < 4; ++channel) {
        float& multiplier = cx.m_[channel][0];
        as_value value;
        // The percentage wins when both keys are present, and a channel with neither keeps its
        // saved value. A saved 0.8 with "ra" 50 becomes 0.4.
        if (transform->get_member(s_transform_keys[channel][0], &value))
            multiplier = infinite_to_zero(multiplier * (float(value.to_number()) / 100.0f));
        else if (transform->get_member(s_transform_keys[channel][1], &value))
            multiplier = infinite_to_zero(float(value.to_number()) / 255.0f);
    }
    target->set_cxform(cx);
}

} // namespace

// The target must not be null, as its transform is read here. That saved copy is the base for each
// later setTransform.
as_color::as_color(player* owner, character* target)
    : as_object(owner), m_target(target), m_saved_cxform(target->get_cxform())
{
    builtin_member("getRGB", native_value(owner, color_get_rgb));
    builtin_member("setRGB", native_value(owner, color_set_rgb));
    builtin_member("getTransform", native_value(owner, color_get_transform));
    builtin_member("setTransform", native_value(owner, color_set_transform));
    set_ctor(native_value(owner, as_global_color_ctor));
}

// Anything but a single character argument makes no object and leaves the result untouched.
void as_global_color_ctor(const fn_call& fn)
{
    as_object* object = fn.arg_count == 1 ? fn.arg(0).to_object() : nullptr;
    if (!object || !object->is(CHARACTER))
        return;
    const smart_ptr<as_color> color = new as_color(fn.get_player(), static_cast<character*>(object));
    if (fn.result)
        fn.result->set_as_object(color.get_ptr());
}

} // namespace swfplayer
