/*
 * Places and draws runs of text glyphs. One walk over the records resolves fonts, keeps the pen
 * position and builds a matrix for each glyph; drawing and preparing both use it, so they see the
 * same placement. When drawing, a callback at the start of each run stores its font, scale and
 * colour in a shared run_state, which the glyph callback then reads. Each glyph ends up as an
 * image, an embedded shape or a box, and the atlas holding an image is recognised by comparing
 * bitmap pointers.
 */
#include "swfplayer/display_glyph_records.h"

#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/bitmap_glyph_texture_cache.h"
#include "swfplayer/character.h"
#include "swfplayer/cxform.h"
#include "swfplayer/fill_style.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/log.h"
#include "swfplayer/mesh_set.h"
#include "swfplayer/matrix.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/render.h"
#include "swfplayer/shape_character_def.h"

#include <algorithm>

namespace swfplayer {

namespace {

// The box drawn for a missing glyph, in glyph units.
const float s_empty_char_box[] = { 32, 32, 480, 32, 480, -656, 32, -656, 32, 32 };

// What one run draws with.
struct run_state
{
    const matrix* base;
    const cxform* cx;
    float pixel_scale;
    // Already transformed by cx; used for images and lines.
    rgba color;
    // Glyph units to text units, for the current run.
    float scale;
    const font* f;
    // Either atlas stays null when the player, its context or the provider is absent.
    glyph_texture_cache* glyph_atlas;
    bitmap_glyph_texture_cache* bitmap_atlas;
    uint8_t glow_size;
    uint8_t blur_x;
    uint8_t blur_y;
};

void draw_lines(const matrix& m, rgba color, const float* coords, int points)
{
    render::set_matrix(m);
    render::line_style_color(color);
    render::draw_line_strip(coords, points);
}

// The region of the glyph in the atlas it was rendered to; zero when none.
rect atlas_region(const glyph& g, const run_state& run, glyph_texture_cache::filter_info filter)
{
    // The filter applies only to the glyph atlas; the bitmap atlas is looked up without one.
    rect r;
    if (run.glyph_atlas && g.image.get_ptr() == run.glyph_atlas->get_bitmap())
        run.glyph_atlas->get_glyph_region(g.code, g.entity, g.size, filter, r);
    else if (run.bitmap_atlas)
        run.bitmap_atlas->get_glyph_region(g.code, g.entity, g.size, r);
    return r;
}

void draw_glyph_image(const matrix& m, const glyph& g, const run_state& run)
{
    const rect& b = g.bounds;
    bitmap_info* image = g.image.get_ptr();
    if (g.kind == glyph::INLINE_IMAGE) {
        // An inline image's bounds are its size in glyph units. It stands on the baseline, from
        // -m_y_max to 0, and uses the whole texture.
        rect coords;
        coords.m_x_max = b.m_x_max;
        coords.m_y_min = -b.m_y_max;
        rect uv;
        uv.m_x_max = uv.m_y_max = 1;
        render::draw_bitmap(m, image, coords, uv, run.color);
        return;
    }
    if (b.m_x_max <= 0 || b.m_y_max <= 0)
        return;
    // The bounds are fractions of the image: the minimum is where the glyph's origin lies in it,
    // the maximum how much of it is used. Bounds of 0.25 and 0.75 in x give a quad from -0.25 to
    // 0.5, which is 0.75 wide.
    rect dst;
    dst.m_x_min = -b.m_x_min;
    dst.m_x_max = b.m_x_max - b.m_x_min;
    dst.m_y_min = -b.m_y_min;
    dst.m_y_max = b.m_y_max - b.m_y_min;
    // Glyph units per image pixel: at size 32 a pixel covers 32 units, so a 24-pixel region spans
    // 768.
    const float k = 1024.0f / float(std::max(g.size, 1));
    const bool in_glyph_atlas = run.glyph_atlas && image == run.glyph_atlas->get_bitmap();
    const bool in_bitmap_atlas = run.bitmap_atlas && image == run.bitmap_atlas->get_bitmap();
    rect t;
    float sx = 0;
    float sy = 0;
    if (!in_glyph_atlas && !in_bitmap_atlas) {
        // The glyph's own image.
        t.m_x_max = b.m_x_max;
        t.m_y_max = b.m_y_max;
        sx = float(image->get_width()) * k;
        sy = float(image->get_height()) * k;
    } else {
        // The plain region is looked up even for a filter pass, because its width and height set
        // the scale to which the filter's growth is added.
        const rect r = atlas_region(g, run, {});
        const float w = r.m_x_max - r.m_x_min;
        const float h = r.m_y_max - r.m_y_min;
        if (w <= 0 || h <= 0)
            return;
        sx = k * w;
        sy = k * h;
        const bool filtered = in_glyph_atlas && (run.blur_x || run.blur_y || run.glow_size);
        if (!filtered) {
            // Trims the unused part of the region: 100 to 140 with 0.75 used ends at 140 - 40 *
            // 0.25 = 130.
            t.m_x_min = r.m_x_min;
            t.m_x_max = r.m_x_max - w * (1 - b.m_x_max);
            t.m_y_min = r.m_y_min;
            t.m_y_max = r.m_y_max - h * (1 - b.m_y_max);
        } else {
            // A shadow or blur pass, else a glow pass: the filtered image is
            // larger by the filter's reach on each side.
            const bool blur = run.blur_x || run.blur_y;
            glyph_texture_cache::filter_info filter;
            filter.glow = blur ? 0 : run.glow_size;
            filter.blur_x = blur ? run.blur_x : 0;
            filter.blur_y = blur ? run.blur_y : 0;
            const float grow_x = 2.0f * (blur ? run.blur_x : run.glow_size);
            const float grow_y = 2.0f * (blur ? run.blur_y : run.glow_size);
            // Only the corner of the filtered region is used; its extent is worked out from the
            // plain size plus the growth.
            const rect q = atlas_region(g, run, filter);
            t.m_x_min = q.m_x_min;
            t.m_x_max = q.m_x_min + w + grow_x - (1 - b.m_x_max) * w;
            t.m_y_min = q.m_y_min;
            t.m_y_max = q.m_y_min + h + grow_y - (1 - b.m_y_max) * h;
            // The growth is in pixels while dst is in fractions of the region: 8 more pixels on a
            // width of 20 add 0.4, which sx turns back into 8 pixels' worth of units.
            dst.m_x_max += grow_x / w;
            dst.m_y_max += grow_y / h;
        }
        const float width = float(image->get_width());
        const float height = float(image->get_height());
        if (width <= 0 || height <= 0)
            return;
        // Atlas regions are in pixels, but draw_bitmap is given texture coordinates as fractions
        // of the whole image.
        t.m_x_min /= width;
        t.m_x_max /= width;
        t.m_y_min /= height;
        t.m_y_max /= height;
    }
    // Fonts with fine units have 20 times as many units, and glyph_run_scale made the matrix 20
    // times smaller for them. Enlarging the quad here cancels that, so the image keeps its size.
    if (run.f && run.f->has_fine_units()) {
        sx *= 20;
        sy *= 20;
    }
    rect coords;
    coords.m_x_min = dst.m_x_min * sx;
    coords.m_x_max = dst.m_x_max * sx;
    coords.m_y_min = dst.m_y_min * sy;
    coords.m_y_max = dst.m_y_max * sy;
    render::draw_bitmap(m, image, coords, t, run.color);
}

// The glyph's embedded shape, when it has no rendered image.
const shape_character_def* embedded_shape(const glyph& g, const font* f)
{
    // A shape held by the glyph itself takes precedence over the font's. Null means there is
    // nothing to draw or prepare as a shape.
    if (g.image)
        return nullptr;
    const shape_character_def* shape = g.shape.get_ptr();
    if (!shape && g.glyph_index >= 0 && f)
        shape = f->get_glyph_by_index(g.glyph_index);
    return shape;
}

void draw_glyph(const matrix& m, const glyph& g, const text_glyph_record& record, const run_state& run,
                const fill_style& fill)
{
    // The box replaces the glyph entirely, so a missing glyph gets no underline.
    if (g.glyph_index == -1 && !g.image) {
        draw_lines(m, run.color, s_empty_char_box, 5);
        return;
    }
    // The advance is in text units but the matrix scales what is drawn, so the length is divided
    // by the scale: 256 at scale 0.25 becomes 1024. A zero scale would divide by zero.
    if (record.underline && run.scale != 0) {
        const float underline[] = { 0, 60, g.advance / run.scale, 60 };
        draw_lines(m, run.color, underline, 2);
    }
    if (g.image) {
        draw_glyph_image(m, g, run);
        return;
    }
    if (const shape_character_def* shape = embedded_shape(g, run.f))
        shape->display(m, *run.cx, run.pixel_scale, mesh_set::styles(&fill, 1));
}

// Resolves each run's font (logging an unknown one, whose run is left out),
// then calls begin_run(record, scale) and visit(matrix, glyph, record) for
// each glyph of the run, at its place under base.
template <class BeginRun, class Visit>
void walk_glyphs(const matrix& base, array<text_glyph_record>& records, movie_definition_sub* movie, BeginRun begin_run,
                 Visit visit)
{
    // The pen position carries over between records: a record without an offset continues where
    // the previous one ended on that axis.
    float x = 0;
    float y = 0;
    for (text_glyph_record& record : records) {
        if (!record.font && record.has_font) {
            // The font is stored in the record, so later walks don't look it up again. A run
            // skipped for an unknown font changes neither the pen position nor the run state.
            record.font = movie ? movie->get_font(record.font_id) : nullptr;
            if (!record.font) {
                log_error("error: text style with undefined font; font_id = %d\n", record.font_id);
                continue;
            }
        }
        const float scale = glyph_run_scale(record.text_height, record.font.get_ptr());
        if (record.has_x_offset)
            x = record.x_offset;
        if (record.has_y_offset)
            y = record.y_offset;
        // Must precede the glyphs, since visit relies on the state this call sets for the run.
        begin_run(record, scale);
        for (const glyph& g : record.glyphs) {
            matrix at = base;
            // Translation comes before scale so that x and y stay in text units; the other order
            // would scale the pen position too.
            at.concatenate_translation(x, y);
            at.concatenate_scale(scale);
            visit(at, g, record);
            x += g.advance;
        }
    }
}

} // namespace

float glyph_run_scale(float text_height, const font* f)
{
    // A height of 240 gives 240 / 1024, about 0.234; with fine units it is a twentieth of that,
    // about 0.0117.
    const float scale = text_height / 1024.0f;
    return f && f->has_fine_units() ? scale / 20.0f : scale;
}

void display_glyph_records(const matrix& m, character* inst, array<text_glyph_record>& records,
                           movie_definition_sub* movie, rgba* color, uint8_t glow_size, uint8_t blur_x, uint8_t blur_y)
{
    // Glyph shapes are drawn with one solid fill and no lines.
    fill_style fill;

    matrix base = inst->get_world_matrix();
    base.concatenate(m);
    const cxform& cx = inst->get_world_cxform();
    // With alpha multiplier and offset both zero, every colour comes out fully transparent, so the
    // walk is skipped.
    if (cx.m_[3][0] == 0 && cx.m_[3][1] == 0)
        return;

    run_state run{};
    run.base = &base;
    run.cx = &cx;
    run.pixel_scale = inst->get_pixel_scale();
    run.glow_size = glow_size;
    run.blur_x = blur_x;
    run.blur_y = blur_y;
    player* owner = inst->get_player();
    if (player_context* context = owner ? owner->get_context() : nullptr) {
        if (glyph_provider* provider = context->get_glyph_provider())
            run.glyph_atlas = provider->get_atlas();
        if (bitmap_glyph_provider* provider = context->get_bitmap_glyph_provider())
            run.bitmap_atlas = provider->get_atlas();
    }

    walk_glyphs(
        base, records, movie,
        [&](const text_glyph_record& record, float scale) {
            run.f = record.font.get_ptr();
            run.scale = scale;
            // The fill keeps the untransformed colour because shape display is handed cx as well;
            // using run.color would apply the transform twice.
            fill.m_color = record.color;
            run.color = cx.transform(record.color);
            if (color) {
                // The two alphas multiply: 128 with 128 gives 128 * 128 / 255 = 64.
                run.color.m_a = uint8_t(run.color.m_a * color->m_a / 255);
                run.color.m_r = color->m_r;
                run.color.m_g = color->m_g;
                run.color.m_b = color->m_b;
            }
        },
        [&](const matrix& at, const glyph& g, const text_glyph_record& record) {
            draw_glyph(at, g, record, run, fill);
        });
}

void prepare_glyph_records(const matrix& m, character* inst, array<text_glyph_record>& records,
                           movie_definition_sub* movie)
{
    // Matrix and pixel scale are obtained just as in display_glyph_records, so the shapes are
    // prepared for the placement they will be drawn at.
    matrix base = inst->get_world_matrix();
    base.concatenate(m);
    const float pixel_scale = inst->get_pixel_scale();
    walk_glyphs(
        base, records, movie, [](const text_glyph_record&, float) {},
        [pixel_scale](const matrix& at, const glyph& g, const text_glyph_record& record) {
            // Takes the font straight from the record, which the walk has resolved by now, so no
            // run state is needed. Glyphs with a rendered image are passed over.
            if (const shape_character_def* shape = embedded_shape(g, record.font.get_ptr()))
                shape->prepare(at, pixel_scale);
        });
}
} // namespace swfplayer
