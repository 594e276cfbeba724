#pragma once
// How a shape strokes a path: a width in twips and a colour. The
// DefineShape4 fields are kept as read; only the width and the colour reach
// the renderer.

#include "swfplayer/base_line_style.h"
#include "swfplayer/fill_style.h"
#include "swfplayer/rgba.h"

#include <cstdint>

namespace swfplayer {

class movie_definition_sub;
class stream;

class line_style : public base_line_style
{
public:
    // A LINESTYLE record, or a LINESTYLE2 for DefineShape4 (code 83); a
    // LINESTYLE2 with a fill keeps the white colour.
    void read(stream* in, int tag_code, movie_definition_sub* m);
    void apply(float ratio) const override;

    uint16_t m_width = 0;
    rgba m_color;
    fill_style m_fill;
    uint8_t m_start_cap = 0;
    uint8_t m_join = 0;
    bool m_has_fill = false;
    bool m_no_hscale = false;
    bool m_no_vscale = false;
    bool m_pixel_hinting = false;
    bool m_no_close = false;
    uint8_t m_end_cap = 0;
    // 8.8 fixed point; read only for the miter join.
    uint16_t m_miter_limit = 0;
};

} // namespace swfplayer
