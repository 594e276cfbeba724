/*
 * Reads the start and end states of a morph into two hidden shapes and blends them into this
 * object's own shape data when it is displayed. Reading fills the styles of both states side by
 * side, then the start edges, then the end edges; the own arrays are sized last, because they copy
 * the start state's counts. Displaying blends and tessellates again only when the ratio differs
 * from the last one, so the blended data, the remembered ratio and the mesh are replaced together.
 */
#include "swfplayer/morph2_character_def.h"

#include "swfplayer/character.h"
#include "swfplayer/log.h"
#include "swfplayer/matrix.h"
#include "swfplayer/mesh_set.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

const int TAG_DEFINE_MORPH_SHAPE2 = 84;
const int MITER_JOIN = 2;

// The least a morph style takes: a fill's type byte; a line's two widths,
// and a fill type after the flags of DefineMorphShape2 (its colours take
// more).
const int FILL_STYLE_BYTES = 1;
// Two 16-bit widths, 16 bits of flags and one fill type byte: 4 + 2 + 1 = 7.
const int LINE_STYLE_BYTES = 7;
// A pair of gradient records: two ratios and two colours.
const int GRADIENT_PAIR_BYTES = 10;

// A count byte of 255 means that the real count follows in 16 bits. The result is cut to the
// entries the remaining bytes can hold at their least size, which bounds how far the callers'
// arrays grow: 60000 line styles named with 70 bytes left become 70 / 7 = 10.
int read_count(stream* in, int entry_bytes, const char* what)
{
    int count = in->read_u8();
    if (count == 0xFF)
        count = in->read_u16();
    const int backed = in->get_bytes_left() / entry_bytes;
    if (count > backed) {
        log_error("morph shape: %d %s named, room for %d in the tag\n", count, what, backed);
        count = backed;
    }
    return count;
}

// One morph fill style: its start and end states.
void read_morph_fill(stream* in, int tag_code, movie_definition_sub* m, fill_style* start, fill_style* end)
{
    // A type that is neither solid, gradient nor bitmap reads nothing beyond this byte, and both
    // fills keep their other defaults.
    const int type = in->read_u8();
    start->m_type = end->m_type = type;
    if (type == fill_style::SOLID) {
        start->m_color.read_rgba(in);
        end->m_color.read_rgba(in);
    } else if (fill_style::is_gradient(type)) {
        matrix start_matrix, end_matrix;
        start_matrix.read(in);
        end_matrix.read(in);
        start->set_gradient_matrix_from(start_matrix);
        end->set_gradient_matrix_from(end_matrix);
        int count = in->read_u8();
        // The division rounds down, so 25 bytes left allow two pairs.
        if (count > in->get_bytes_left() / GRADIENT_PAIR_BYTES) {
            log_error("morph shape: %d gradient records named, more than the tag holds\n", count);
            count = in->get_bytes_left() / GRADIENT_PAIR_BYTES;
        }
        start->m_gradients.resize(count);
        end->m_gradients.resize(count);
        for (int i = 0; i < count; ++i) {
            // Start and end records alternate in the stream, so both lists have to be filled in
            // the same loop.
            start->m_gradients[i].read(in, tag_code);
            end->m_gradients[i].read(in, tag_code);
        }
        // The first record's colour also serves as the fill's plain colour; an empty gradient has
        // no record 0 to take it from.
        if (count > 0) {
            start->m_color = start->m_gradients[0].m_color;
            end->m_color = end->m_gradients[0].m_color;
        }
    } else if (fill_style::is_bitmap(type)) {
        const int id = in->read_u16();
        // Both states share one bitmap, null when there is no movie to look it up in.
        start->m_bitmap_character = end->m_bitmap_character = m ? m->get_bitmap_character(id) : nullptr;
        matrix start_matrix, end_matrix;
        start_matrix.read(in);
        end_matrix.read(in);
        // The fills hold the inverse of the matrices in the tag, so they map the opposite way.
        start->m_bitmap_matrix.set_inverse(start_matrix);
        end->m_bitmap_matrix.set_inverse(end_matrix);
    }
}

float lerp(float a, float b, float t)
{
    return a + t * (b - a);
}

// Adding 0.5 before the truncating cast rounds to the nearest: from 20 to 41 at ratio 0.5 is 30.5,
// plus 0.5 gives 31. The ratio is not limited here, so the result is held to 0..65535, outside
// which the cast would be undefined.
uint16_t lerp_width(uint16_t a, uint16_t b, float t)
{
    const float v = a + t * (b - a) + 0.5f;
    return v > 0 ? (v < 65535 ? uint16_t(v) : 65535) : 0;
}

} // namespace

morph2_character_def::morph2_character_def(player* owner)
    : shape_character_def(owner), m_shape1(new shape_character_def(owner)), m_shape2(new shape_character_def(owner))
{
}

// The mesh is a plain owned pointer; the two states go with their smart pointers.
morph2_character_def::~morph2_character_def()
{
    delete m_mesh;
}

// Reading

void morph2_character_def::read(stream* in, int tag_code, bool /*with_style*/, movie_definition_sub* m)
{
    m_shape1->m_bound.read(in);
    m_shape2->m_bound.read(in);
    if (tag_code == TAG_DEFINE_MORPH_SHAPE2) {
        // Read only to move the stream past them; one rect serves for both states.
        rect edge_bounds;
        edge_bounds.read(in);
        edge_bounds.read(in);
        in->align();
        // Six unused bits and the two flags fill one byte.
        in->read_uint(6);
        m_uses_non_scaling_strokes = in->read_bool();
        m_uses_scaling_strokes = in->read_bool();
    }
    m_offset = uint32_t(in->read_u32());
    read_fill_styles(in, tag_code, m);
    read_line_styles(in, tag_code, m);
    // The styles of both states are in place by now, so the shapes are read without style lists of
    // their own.
    m_shape1->read(in, tag_code, false, m);
    // The end edges start on a byte boundary, while the start edges may stop inside a byte.
    in->align();
    m_shape2->read(in, tag_code, false, m);
    size_own_data();
}

void morph2_character_def::read_fill_styles(stream* in, int tag_code, movie_definition_sub* m)
{
    m_fill_style_count = read_count(in, FILL_STYLE_BYTES, "fill styles");
    array<fill_style>& start = m_shape1->m_fill_styles;
    array<fill_style>& end = m_shape2->m_fill_styles;
    for (int i = 0; i < m_fill_style_count; ++i) {
        // Both lists grow together, so an index names the same style in the start and the end
        // state.
        start.resize(start.size() + 1);
        end.resize(end.size() + 1);
        read_morph_fill(in, tag_code, m, &start.back(), &end.back());
    }
}

void morph2_character_def::read_line_styles(stream* in, int tag_code, movie_definition_sub* m)
{
    m_line_style_count = read_count(in, LINE_STYLE_BYTES, "line styles");
    array<line_style>& start = m_shape1->m_line_styles;
    array<line_style>& end = m_shape2->m_line_styles;
    for (int i = 0; i < m_line_style_count; ++i) {
        start.resize(start.size() + 1);
        end.resize(end.size() + 1);
        // These references hold only until the next resize, which may move the elements.
        line_style& a = start.back();
        line_style& b = end.back();
        a.m_width = in->read_u16();
        b.m_width = in->read_u16();
        if (tag_code == TAG_DEFINE_MORPH_SHAPE2) {
            a.m_start_cap = b.m_start_cap = uint8_t(in->read_uint(2));
            a.m_join = b.m_join = uint8_t(in->read_uint(2));
            a.m_has_fill = b.m_has_fill = in->read_bool();
            // With the 5 bits read above, these 11 make up the 16 bits of flags.
            in->read_uint(11);
            // Only a miter join is followed by a 16-bit limit, which is read and dropped to keep
            // the stream in step.
            if (a.m_join == MITER_JOIN)
                in->read_u16();
            if (a.m_has_fill) {
                // Read past: lines are drawn in their colour, white here.
                fill_style start_fill, end_fill;
                read_morph_fill(in, tag_code, m, &start_fill, &end_fill);
                // The fill stands in place of the two colours; reading them as well would eat into
                // the next style.
                continue;
            }
        }
        a.m_color.read_rgba(in);
        b.m_color.read_rgba(in);
    }
}

void morph2_character_def::size_own_data()
{
    const array<fill_style>& fills = m_shape1->m_fill_styles;
    // Sized once here, so that interpolate() can write by index at every ratio without resizing.
    m_fill_styles.resize(fills.size());
    for (int i = 0; i < fills.size(); ++i)
        m_fill_styles[i].m_gradients.resize(fills[i].m_gradients.size());
    m_line_styles.resize(m_shape1->m_line_styles.size());
    const array<path>& paths = m_shape1->m_paths;
    m_paths.resize(paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        m_paths[i].m_edges.resize(paths[i].m_edges.size());
        // Does not depend on the ratio, so it is copied once and left alone by
        // interpolate_paths().
        m_paths[i].m_new_shape = paths[i].m_new_shape;
    }
}

// Drawing

void morph2_character_def::display(character* instance)
{
    const matrix& world = instance->get_world_matrix();
    character* parent = instance->get_parent();
    const float tolerance = pixel_tolerance(world, parent ? parent->get_pixel_scale() : 1.0f);
    if (tolerance == 0)
        return;
    // The own data holds the last ratio's interpolation already.
    const float ratio = instance->get_ratio();
    // The first call has no mesh and builds one whatever the ratio.
    if (!m_mesh || ratio != m_last_ratio) {
        interpolate(ratio);
        delete m_mesh;
        m_last_ratio = ratio;
        // Tessellates this object's own data, so interpolate() has to run first.
        m_mesh = new mesh_set(this, tolerance * NEW_SET_MARGIN);
    }
    m_mesh->display(world, instance->get_world_cxform(), mesh_set::styles(m_fill_styles, m_line_styles));
}

// A style or path that the end state lacks keeps its start value.
void morph2_character_def::interpolate(float ratio)
{
    m_bound.set_lerp(m_shape1->m_bound, m_shape2->m_bound, ratio);
    const array<fill_style>& start_fills = m_shape1->m_fill_styles;
    const array<fill_style>& end_fills = m_shape2->m_fill_styles;
    for (int i = 0; i < m_fill_styles.size(); ++i)
        m_fill_styles[i].set_lerp(start_fills[i], i < end_fills.size() ? end_fills[i] : start_fills[i], ratio);
    const array<line_style>& start_lines = m_shape1->m_line_styles;
    const array<line_style>& end_lines = m_shape2->m_line_styles;
    for (int i = 0; i < m_line_styles.size(); ++i) {
        const line_style& a = start_lines[i];
        const line_style& b = i < end_lines.size() ? end_lines[i] : a;
        m_line_styles[i].m_width = lerp_width(a.m_width, b.m_width, ratio);
        m_line_styles[i].m_color.set_lerp(a.m_color, b.m_color, ratio);
    }
    interpolate_paths(ratio);
}

// The end state's edges are matched to the start state's in order, across
// path boundaries: its paths may split the edges differently. A start path
// that begins part way along an end path begins, in the end state, where
// the end edge before the cursor ends.
void morph2_character_def::interpolate_paths(float ratio)
{
    const array<path>& start_paths = m_shape1->m_paths;
    const array<path>& end_paths = m_shape2->m_paths;
    // k is the end path and n the next edge in it. The cursor runs on from one start path to the
    // next: with start paths of 3 and 2 edges against one end path of 5, the second start path
    // takes end edges 3 and 4 and begins where end edge 2 ends.
    int k = 0;
    int n = 0;
    // The cursor moves past the end paths it has used up (and past empty ones).
    const auto settle = [&] {
        while (k < end_paths.size() && n >= end_paths[k].m_edges.size()) {
            ++k;
            n = 0;
        }
    };
    for (int i = 0; i < m_paths.size(); ++i) {
        const path& a = start_paths[i];
        path& p = m_paths[i];
        p.m_fill0 = a.m_fill1;
        p.m_fill1 = a.m_fill0;
        p.m_line = a.m_line;
        // Settling before the start point is chosen matters when the last end path was just used
        // up: the point then comes from the next end path's own start.
        settle();
        // With no end path left, the start point is blended with itself and stays put.
        float end_x = a.m_ax;
        float end_y = a.m_ay;
        if (k < end_paths.size()) {
            const path& b = end_paths[k];
            end_x = n > 0 ? b.m_edges[n - 1].m_ax : b.m_ax;
            end_y = n > 0 ? b.m_edges[n - 1].m_ay : b.m_ay;
        }
        p.m_ax = lerp(a.m_ax, end_x, ratio);
        p.m_ay = lerp(a.m_ay, end_y, ratio);
        for (int j = 0; j < p.m_edges.size(); ++j) {
            settle();
            const edge& ea = a.m_edges[j];
            // settle() has just made n a valid index or moved k past the last path. In the latter
            // case the start edge is blended with itself and does not move.
            const edge& eb = k < end_paths.size() ? end_paths[k].m_edges[n++] : ea;
            p.m_edges[j] = edge(lerp(ea.m_cx, eb.m_cx, ratio), lerp(ea.m_cy, eb.m_cy, ratio),
                                lerp(ea.m_ax, eb.m_ax, ratio), lerp(ea.m_ay, eb.m_ay, ratio));
        }
    }
}

} // namespace swfplayer
