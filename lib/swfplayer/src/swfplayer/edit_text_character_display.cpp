// Drawing a text field: its bordered box, one glyph pass per text filter of
// the field or its nearest filtered ancestor, the plain pass, and the caret.

#include "swfplayer/edit_text_character.h"

#include "swfplayer/display_glyph_records.h"
#include "swfplayer/filter.h"
#include "swfplayer/filter_engine.h"
#include "swfplayer/font.h"
#include "swfplayer/matrix.h"
#include "swfplayer/point.h"
#include "swfplayer/render.h"
#include "swfplayer/shape_character_def.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace swfplayer {

namespace {

// Paints a text field from the glyph records that layout has already built, and answers its hit
// tests. display() works back to front: box, filter passes, the plain text unless a blur pass
// replaced it, then the caret from the position layout left. Coordinates are twips, so filter
// distances and blurs are multiplied by 20. Preparing glyph meshes is a separate step that must
// use the same scale as drawing.
const rgba BORDER_COLOR(0, 0, 0, 255);
const rgba CARET_COLOR(255, 0, 0, 255);
const float CARET_WIDTH = 40.0f;

// The filters of the nearest of ch and its ancestors that has any.
const array<filter>* text_filters(character* ch)
{
    for (; ch; ch = ch->get_parent()) {
        // The first non-empty list wins whole; lists of further ancestors are not merged in. The
        // result points into that character's effect, so it must not outlive it.
        if (ch->get_effect().filters.size() > 0)
            return &ch->get_effect().filters;
    }
    return nullptr;
}

// The filter's colour word is blue, green, red, alpha.
rgba filter_color(const filter& f)
{
    return rgba(f.color[2], f.color[1], f.color[0], f.color[3]);
}

// Drops the fraction, then keeps the low eight bits: 3.9 gives 3, and 260 gives 4.
uint8_t low_byte(float value)
{
    return uint8_t(unsigned(int(value)));
}

} // namespace

void edit_text_character::display()
{
    if (!is_visible())
        return;
    const edit_text_character_def& def = *m_def;
    if (def.border) {
        const rect& b = def.bounds;
        // Strip order, two corners at y min and then two at y max, so four points make two
        // triangles.
        const float box[] = { b.m_x_min, b.m_y_min, b.m_x_max, b.m_y_min, b.m_x_min, b.m_y_max, b.m_x_max, b.m_y_max };
        // Walks round the corners and repeats the first one to close the outline.
        const float outline[] = { b.m_x_min, b.m_y_min, b.m_x_max, b.m_y_min, b.m_x_max,
                                  b.m_y_max, b.m_x_min, b.m_y_max, b.m_x_min, b.m_y_min };
        render::set_matrix(get_world_matrix());
        render::fill_style_color(0, m_background_color);
        render::draw_mesh_strip(box, 4);
        render::line_style_color(BORDER_COLOR);
        render::line_style_width(0);
        render::draw_line_strip(outline, 5);
    }

    bool blurred = false;
    // With a filter engine present the list stays null, the loop starts at -1, and only the plain
    // pass draws.
    const array<filter>* filters = filter_engine::s_instance ? nullptr : text_filters(this);
    // Runs from last to first, so earlier filters paint over later ones.
    for (int i = filters ? filters->size() - 1 : -1; i >= 0; --i) {
        const filter& f = (*filters)[i];
        matrix m;
        rgba color = filter_color(f);
        if (f.type == filter::DROP_SHADOW) {
            // The blur pulls the pass back and the distance pushes it along the angle: blur 4,
            // distance 5, angle 0 gives x (-4 + 5) * 20 = 20 and y -80.
            m.concatenate_translation((-int(f.blur_x) + f.distance * std::cos(f.angle)) * 20,
                                      (-int(f.blur_y) + f.distance * std::sin(f.angle)) * 20);
            display_glyph_records(m, this, m_text_glyph_records, def.get_movie(), &color, 0, low_byte(f.blur_x),
                                  low_byte(f.blur_y));
        } else if (f.type == filter::BLUR) {
            const uint8_t bx = low_byte(f.blur_x);
            const uint8_t by = low_byte(f.blur_y);
            // Tested after truncation, so a blur of 0.5 counts as none; skipping leaves blurred
            // false and the plain pass still draws the text.
            if (bx == 0 && by == 0)
                continue;
            m.concatenate_translation(-bx * 20.0f, -by * 20.0f);
            display_glyph_records(m, this, m_text_glyph_records, def.get_movie(), nullptr, 0, bx, by);
            blurred = true;
        } else if (f.type == filter::GLOW) {
            // Strength counts in tenths: alpha 100 at strength 5 gives 50, while 128 at 20 gives
            // 256 and is capped at 255.
            const int alpha = int(f.color[3] * (f.strength / 10.0));
            color.m_a = alpha > 254 ? 255 : uint8_t(alpha);
            if (color.m_a == 0)
                continue;
            m.concatenate_translation(-int(f.blur_x) * 20.0f, -int(f.blur_y) * 20.0f);
            display_glyph_records(m, this, m_text_glyph_records, def.get_movie(), &color,
                                  low_byte(std::max(f.blur_x, f.blur_y)), 0, 0);
        }
    }
    // A blur pass stands for the text itself.
    if (!blurred)
        display_glyph_records(matrix::identity, this, m_text_glyph_records, def.get_movie(), nullptr, 0, 0, 0);
    if (m_has_focus)
        show_cursor();
    do_display_callback();
}

void edit_text_character::prepare_meshes()
{
    const font* f = m_font.get_ptr();
    if (!f)
        return;
    // As the layout sizes its runs (whole twips) and the glyph walk scales them.
    matrix at = get_world_matrix();
    at.concatenate_scale(glyph_run_scale(float(int(m_text_height)), f));
    const float pixel_scale = get_pixel_scale();
    // Covers the whole font, not just the characters in the current text; indexes without a shape
    // are skipped.
    for (int i = 0; i < f->get_glyph_count(); ++i) {
        if (const shape_character_def* shape = f->get_glyph_by_index(i))
            shape->prepare(at, pixel_scale);
    }
}

void edit_text_character::show_cursor()
{
    // append_text leaves m_y_cursor at the line's top, so the caret runs down from there.
    const float caret[] = { m_x_cursor, m_y_cursor, m_x_cursor, m_y_cursor + m_text_height };
    render::set_matrix(get_world_matrix());
    render::line_style_color(CARET_COLOR);
    render::line_style_width(CARET_WIDTH);
    render::draw_line_strip(caret, 2);
}

character* edit_text_character::get_topmost_mouse_entity(float x, float y)
{
    if (!get_visible())
        return nullptr;
    point local;
    // The point arrives in the parent's space, while the bounds are in the field's own.
    get_matrix().transform_by_inverse(&local, point(x, y));
    return m_def->bounds.point_test(local.m_x, local.m_y) ? this : nullptr;
}

} // namespace swfplayer
