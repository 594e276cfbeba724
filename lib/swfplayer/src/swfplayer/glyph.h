#pragma once
// What a font answers for one character: the embedded shape (with its index)
// or the rendered image of a glyph source, with the advance and the metrics
// the text code lays it out by. A value type: runs of text keep arrays of
// them.

#include "swfplayer/bitmap_info.h"
#include "swfplayer/rect.h"
#include "swfplayer/shape_character_def.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

struct glyph
{
    // The kind of a text field's inline image.
    static constexpr int INLINE_IMAGE = 2;

    // The index into the font's shapes when the embedded shape was chosen.
    int glyph_index = -1;
    // In the font's glyph units.
    float advance = 512.0f;
    smart_ptr<shape_character_def> shape;
    smart_ptr<bitmap_info> image;
    // The rendered image's metrics as its glyph source fills them.
    rect bounds;
    // Pixel size of the text, set by the text code.
    int size = 0;
    // The face_entity or bitmap_font_entity that rendered image: part of the
    // glyph atlases' keys.
    void* entity = nullptr;
    uint16_t code = 0;
    // 0 for a font's glyph; INLINE_IMAGE for a text field's inline image.
    int kind = 0;
};

} // namespace swfplayer
