#pragma once
// One run of glyphs sharing a style, as DefineText stores it and as text
// fields lay it out. Offsets, height and advances are in twips.

#include "base/array.h"
#include "swfplayer/font.h"
#include "swfplayer/glyph.h"
#include "swfplayer/rgba.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

struct text_glyph_record
{
    int font_id = -1;
    // Resolved from font_id when null.
    smart_ptr<swfplayer::font> font;
    rgba color;
    bool underline = false;
    // The run starts at x_offset, else where the previous run ended.
    float x_offset = 0;
    // The run's baseline, else the previous run's.
    float y_offset = 0;
    float text_height = 1.0f;
    bool has_x_offset = false;
    bool has_y_offset = false;
    // False for runs without a font (a text field's inline images).
    bool has_font = true;
    array<glyph> glyphs;
};

} // namespace swfplayer
