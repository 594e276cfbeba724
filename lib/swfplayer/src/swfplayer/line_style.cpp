/*
 * Reads a stroke record and hands its width and colour to the renderer. DefineShape4 records take
 * a longer path, on which a fill may stand in place of the colour.
 */
#include "swfplayer/line_style.h"

#include "swfplayer/render.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

const int TAG_DEFINE_SHAPE4 = 83;
const int MITER_JOIN = 2;

} // namespace

void line_style::read(stream* in, int tag_code, movie_definition_sub* m)
{
    m_width = in->read_u16();
    if (tag_code == TAG_DEFINE_SHAPE4) {
        m_start_cap = uint8_t(in->read_uint(2));
        m_join = uint8_t(in->read_uint(2));
        m_has_fill = in->read_bool();
        m_no_hscale = in->read_bool();
        m_no_vscale = in->read_bool();
        m_pixel_hinting = in->read_bool();
        in->read_uint(5);
        m_no_close = in->read_bool();
        m_end_cap = uint8_t(in->read_uint(2));
        if (m_join == MITER_JOIN)
            m_miter_limit = in->read_u16();
        // Such a record ends with a fill or a colour, never both, so without this return the
        // colour read would eat the bytes that follow.
        if (m_has_fill) {
            m_fill.read(in, tag_code, m);
            return;
        }
    }
    m_color.read(in, tag_code);
}

void line_style::apply(float /*ratio*/) const
{
    render::line_style_color(m_color);
    render::line_style_width(float(m_width));
}

} // namespace swfplayer
