// Reading a shape record (see shape_character_def.h).

#include "swfplayer/log.h"
#include "swfplayer/shape_character_def.h"
#include "swfplayer/swfplayer_stream.h"

#include <climits>

namespace swfplayer {

namespace {

const int TAG_DEFINE_SHAPE = 2;
const int TAG_DEFINE_SHAPE4 = 83;

// The least a style record takes: a fill's type byte; a line's width and
// three more bytes (a colour, or DefineShape4's flags and a fill type).
const int FILL_STYLE_BYTES = 1;
const int LINE_STYLE_BYTES = 5;

// The flags of a style-change record.
enum
{
    MOVE_TO = 0x01,
    FILL0 = 0x02,
    FILL1 = 0x04,
    LINE = 0x08,
    NEW_STYLES = 0x10
};

// A count byte; 255 announces a 16-bit count when the tag allows one.
int read_style_count(stream* in, bool extended)
{
    const int count = in->read_u8();
    return count == 255 && extended ? in->read_u16() : count;
}

// Appends count styles, as many as the rest of the tag can hold and the
// input has (a tag may claim more bytes than the file has).
template <class style_t>
void read_styles(stream* in, int count, int entry_bytes, int tag_code, movie_definition_sub* m, array<style_t>* styles)
{
    const int backed = in->get_bytes_left() / entry_bytes;
    if (count > backed) {
        log_error("shape: %d styles named, room for %d in the tag\n", count, backed);
        count = backed;
    }
    for (int i = 0; i < count && !in->read_past_end(); ++i) {
        styles->resize(styles->size() + 1);
        styles->back().read(in, tag_code, m);
    }
}

// The pen, the path being read and the style numbering of the records.
struct record_state
{
    float pen_x = 0;
    float pen_y = 0;
    path current;
    int fill_base = 0;
    int line_base = 0;
    int fill_bits = 0;
    int line_bits = 0;
};

// Moves the current path's edges into a new path of the shape, when it has
// any; the current path then starts afresh at the pen with its styles.
void flush_path(record_state* s, array<path>* paths)
{
    if (!s->current.m_edges.empty()) {
        paths->resize(paths->size() + 1);
        path& added = paths->back();
        added = path(s->current.m_ax, s->current.m_ay, s->current.m_fill0, s->current.m_fill1, s->current.m_line);
        added.m_edges.swap(s->current.m_edges);
    }
    s->current.m_ax = s->pen_x;
    s->current.m_ay = s->pen_y;
}

void read_edge(stream* in, record_state* s)
{
    const bool straight = in->read_bool();
    const int bits = in->read_uint(4) + 2;
    if (straight) {
        int dx = 0;
        int dy = 0;
        if (in->read_bool()) {
            dx = in->read_sint(bits);
            dy = in->read_sint(bits);
        } else if (in->read_bool()) {
            dy = in->read_sint(bits);
        } else {
            dx = in->read_sint(bits);
        }
        s->pen_x += float(dx);
        s->pen_y += float(dy);
        s->current.m_edges.push_back(edge(s->pen_x, s->pen_y, s->pen_x, s->pen_y));
        return;
    }
    const float cx = s->pen_x + float(in->read_sint(bits));
    const float cy = s->pen_y + float(in->read_sint(bits));
    s->pen_x = cx + float(in->read_sint(bits));
    s->pen_y = cy + float(in->read_sint(bits));
    s->current.m_edges.push_back(edge(cx, cy, s->pen_x, s->pen_y));
}

// A style index of the record, past the styles of earlier new-styles records.
int read_style_index(stream* in, int bits, int base)
{
    const int index = in->read_uint(bits);
    return index > 0 ? index + base : index;
}

} // namespace

void shape_character_def::read(stream* in, int tag_code, bool with_style, movie_definition_sub* m)
{
    if (with_style) {
        m_bound.read(in);
        if (tag_code == TAG_DEFINE_SHAPE4) {
            m_edge_bounds.read(in);
            const int flags = in->read_u8();
            m_uses_scaling_strokes = (flags & 0x01) != 0;
            m_uses_non_scaling_strokes = (flags & 0x02) != 0;
        }
        read_fill_styles(in, tag_code, m);
        read_line_styles(in, tag_code, m);
    }
    read_shape_records(in, tag_code, m);
}

void shape_character_def::read_fill_styles(stream* in, int tag_code, movie_definition_sub* m)
{
    const int count = read_style_count(in, tag_code > TAG_DEFINE_SHAPE);
    read_styles(in, count, FILL_STYLE_BYTES, tag_code, m, &m_fill_styles);
}

void shape_character_def::read_line_styles(stream* in, int tag_code, movie_definition_sub* m)
{
    const int count = read_style_count(in, true);
    read_styles(in, count, LINE_STYLE_BYTES, tag_code, m, &m_line_styles);
}

void shape_character_def::read_shape_records(stream* in, int tag_code, movie_definition_sub* m)
{
    record_state s;
    s.fill_bits = in->read_uint(4);
    s.line_bits = in->read_uint(4);
    const int end = in->in_tag() ? in->get_tag_end_position() : INT_MAX;
    for (;;) {
        if (in->get_position() > end) {
            log_error("shape: records run past the end of their tag\n");
            return;
        }
        if (in->read_bool()) {
            read_edge(in, &s);
            continue;
        }
        const int flags = in->read_uint(5);
        if (flags == 0) {
            flush_path(&s, &m_paths);
            return;
        }
        if (flags & MOVE_TO) {
            flush_path(&s, &m_paths);
            const int bits = in->read_uint(5);
            s.pen_x = float(in->read_sint(bits));
            s.pen_y = float(in->read_sint(bits));
            s.current.m_ax = s.pen_x;
            s.current.m_ay = s.pen_y;
        }
        if ((flags & FILL0) && s.fill_bits > 0) {
            flush_path(&s, &m_paths);
            s.current.m_fill0 = read_style_index(in, s.fill_bits, s.fill_base);
        }
        if ((flags & FILL1) && s.fill_bits > 0) {
            flush_path(&s, &m_paths);
            s.current.m_fill1 = read_style_index(in, s.fill_bits, s.fill_base);
        }
        if ((flags & LINE) && s.line_bits > 0) {
            flush_path(&s, &m_paths);
            s.current.m_line = read_style_index(in, s.line_bits, s.line_base);
        }
        if (flags & NEW_STYLES) {
            if (!s.current.m_edges.empty()) {
                flush_path(&s, &m_paths);
                s.current.m_fill0 = s.current.m_fill1 = s.current.m_line = -1;
            }
            path marker;
            marker.m_new_shape = true;
            m_paths.push_back(marker);
            s.fill_base = m_fill_styles.size();
            s.line_base = m_line_styles.size();
            read_fill_styles(in, tag_code, m);
            read_line_styles(in, tag_code, m);
            s.fill_bits = in->read_uint(4);
            s.line_bits = in->read_uint(4);
        }
    }
}

} // namespace swfplayer
