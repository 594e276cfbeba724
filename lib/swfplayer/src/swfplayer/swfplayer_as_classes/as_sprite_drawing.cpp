// The MovieClip drawing methods. Each makes the clip's canvas first, so a
// call with too few arguments still creates it.

#include "swfplayer/swfplayer_as_classes/as_sprite.h"

#include "base/finite.h"
#include "swfplayer/as_value.h"
#include "swfplayer/canvas.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/rgba.h"
#include "swfplayer/sprite_instance.h"

#include <cmath>
#include <cstdint>

namespace swfplayer {

namespace {

// Scripts give lengths in pixels while the canvas takes twips, so widths and coordinates are
// scaled by this before they are passed on.
const float TWIPS_PER_PIXEL = 20.0f;
// At this width the product is 255 * 20 = 5100 twips, which fits the uint16_t that
// sprite_line_style casts to.
const double MAX_LINE_PIXELS = 255;

// Null when the call has no clip, so callers test the result before drawing.
canvas* canvas_of_call(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    return clip ? clip->get_canvas() : nullptr;
}

float twips(const as_value& pixels)
{
    return finite_float(pixels.to_number() * TWIPS_PER_PIXEL);
}

// The value within [0, high]; NaN gives 0.
double clamped(double value, double high)
{
    // Written as a negation because comparisons with NaN are false, which sends NaN down this
    // branch too.
    if (!(value > 0))
        return 0;
    return value < high ? value : high;
}

// An RGB number, truncated, split into its three bytes; opaque.
rgba rgb_of(int color)
{
    // The casts keep the low eight bits: 0xFF8000 gives 255, 128, 0, and bits above the lowest 24
    // are dropped.
    return rgba{ uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), 255 };
}

} // namespace

void sprite_begin_fill(const fn_call& fn)
{
    // A call without a colour fills with black.
    if (canvas* drawing = canvas_of_call(fn))
        drawing->begin_fill(rgb_of(fn.arg_count >= 1 ? fn.arg(0).to_int() : 0));
}

void sprite_end_fill(const fn_call& fn)
{
    if (canvas* drawing = canvas_of_call(fn))
        drawing->end_fill();
}

void sprite_line_style(const fn_call& fn)
{
    canvas* drawing = canvas_of_call(fn);
    if (!drawing)
        return;
    // Must return here, since the width below reads fn.arg(0).
    if (fn.arg_count == 0) {
        drawing->m_current_line = 0;
        drawing->add_path(false);
        return;
    }
    // The cast drops the fraction after scaling: 1.5 pixels give 30 twips, 0.07 pixels give 1.
    const uint16_t width = uint16_t(clamped(fn.arg(0).to_number(), MAX_LINE_PIXELS) * TWIPS_PER_PIXEL);
    // The colour passes through single precision first.
    rgba color = rgb_of(fn.arg_count >= 2 ? number_to_int(finite_float(fn.arg(1).to_number())) : 0);
    // Alpha is a percentage: 50 gives 127.5, stored as 127, and values over 100 give 255. Without
    // this argument the colour stays opaque, as rgb_of made it.
    if (fn.arg_count >= 3)
        color.m_a = uint8_t(clamped(fn.arg(2).to_number(), 100) / 100 * 255);
    drawing->set_line_style(width, color);
}

void sprite_move_to(const fn_call& fn)
{
    canvas* drawing = canvas_of_call(fn);
    if (drawing && fn.arg_count >= 2)
        drawing->move_to(twips(fn.arg(0)), twips(fn.arg(1)));
}

void sprite_line_to(const fn_call& fn)
{
    canvas* drawing = canvas_of_call(fn);
    if (drawing && fn.arg_count >= 2)
        drawing->line_to(twips(fn.arg(0)), twips(fn.arg(1)));
}

void sprite_curve_to(const fn_call& fn)
{
    canvas* drawing = canvas_of_call(fn);
    if (drawing && fn.arg_count >= 4)
        drawing->curve_to(twips(fn.arg(0)), twips(fn.arg(1)), twips(fn.arg(2)), twips(fn.arg(3)));
}

void sprite_clear(const fn_call& fn)
{
    // Goes to the clip itself and not through canvas_of_call, so no get_canvas call is made here.
    if (sprite_instance* clip = sprite_of_call(fn))
        clip->clear_canvas();
}

} // namespace swfplayer
