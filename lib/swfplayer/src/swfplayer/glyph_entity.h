#pragma once
// The cached metrics of one glyph at one pixel size, as a glyph source found
// them: its advance in 1024 units per em, and its bounds as fractions of its
// image (or of its atlas region): x_max and y_max the share the glyph covers,
// x_min minus its left bearing and y_min its top bearing.

#include "base/hook_allocated.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/rect.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

struct glyph_entity : public hook_allocated
{
    // The glyph's own image when its source has no atlas, else null.
    smart_ptr<bitmap_info> image;
    float advance = 0;
    rect bounds;
};

// The key of a glyph in its source's table of metrics: the code and the whole
// pixel size.
inline uint64_t glyph_entity_key(uint16_t code, int size)
{
    return uint64_t(code) | uint64_t(uint32_t(size)) << 16;
}

} // namespace swfplayer
