/*
 * Turns a fill record into what the renderer needs: a flat colour, or a texture with a matrix from
 * shape coordinates to texture pixels. Reading stores the inverse of the record's matrix, since
 * painting looks up a texture pixel for a place in the shape. Gradient colours are first sampled
 * into a 256-entry ramp, then spread over a small image. Applying a style reuses its gradient
 * texture and builds one when there is none, which is how a style blended by set_lerp gets its new
 * colours.
 */
#include "swfplayer/fill_style.h"

#include "base/image_rgba.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/render.h"
#include "swfplayer/swfplayer_stream.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace swfplayer {

namespace {

// Texture wrap modes of the render handler.
const int WRAP_REPEAT = 0;
const int WRAP_CLAMP = 1;

// A stop count byte: the upper four bits (spread and interpolation modes)
// are dropped.
int read_stop_count(stream* in)
{
    return in->read_u8() & 0x0F;
}

using radial_table = std::array<uint8_t, fill_style::RADIAL_TEXTURE_SIZE * fill_style::RADIAL_TEXTURE_SIZE>;

// The ratio of each pixel of the radial texture: its distance from the
// centre, the inscribed circle spanning the whole gradient. The same for
// every radial gradient, so made once.
const radial_table& radial_ratios()
{
    static const radial_table table = [] {
        const int size = fill_style::RADIAL_TEXTURE_SIZE;
        radial_table ratios{};
        // With a side of 64 the centre is 31.5, between two pixels, so the first and last pixels
        // lie at exactly -1 and 1.
        const float centre = (size - 1) * 0.5f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = (x - centre) / centre;
                const float dy = (y - centre) / centre;
                const float squares = dy * dy + dx * dx;
                // The four middle pixels lie about 0.022 from the centre and get ratio 5. A corner
                // lies at about 1.414, which gives 361 and is held at 255, so everything outside
                // the circle takes the last ratio.
                const int ratio = int(std::floor(float(std::sqrt(double(squares)) * 255.5)));
                ratios[y * size + x] = uint8_t(std::min(ratio, 255));
            }
        }
        return ratios;
    }();
    return table;
}

uint8_t lerp_ratio(uint8_t a, uint8_t b, float t)
{
    // The added half rounds to the nearest integer: 10 to 20 at 0.25 gives 12.5, stored as 13. The
    // clamp below covers a t outside 0 to 1.
    const float v = a + t * (b - a) + 0.5f;
    return v > 0 ? (v < 255 ? uint8_t(v) : 255) : 0;
}

} // namespace

void fill_style::read(stream* in, int tag_code, movie_definition_sub* m)
{
    m_type = in->read_u8();
    if (m_type == SOLID) {
        m_color.read(in, tag_code);
    } else if (is_gradient(m_type)) {
        read_gradient(in, tag_code, m);
    } else if (m_type == FOCAL_GRADIENT) {
        // Read past: focal gradients are not drawn.
        matrix gradient;
        // The matrix, the stops and the trailing 16-bit value are all consumed although unused,
        // otherwise the next record would be read from the wrong place.
        gradient.read(in);
        gradient_record stop;
        for (int i = read_stop_count(in); i > 0; --i)
            stop.read(in, tag_code);
        in->read_u16();
    } else if (is_bitmap(m_type)) {
        read_bitmap(in, m);
    }
}

void fill_style::read_gradient(stream* in, int tag_code, movie_definition_sub* m)
{
    matrix gradient;
    gradient.read(in);
    set_gradient_matrix_from(gradient);
    m_gradients.resize(read_stop_count(in));
    for (gradient_record& stop : m_gradients)
        stop.read(in, tag_code);
    // Gives the gradient a plain colour as well, which set_lerp blends like a solid one.
    if (!m_gradients.empty())
        m_color = m_gradients[0].m_color;
    m_gradient_bitmap = m && m->get_create_bitmaps() ? render::create_bitmap_info_empty() : create_gradient_bitmap();
    if (m && m_gradient_bitmap)
        m->add_bitmap_info(m_gradient_bitmap.get_ptr());
}

void fill_style::read_bitmap(stream* in, movie_definition_sub* m)
{
    const int id = in->read_u16();
    m_bitmap_character = m ? m->get_bitmap_character(id) : nullptr;
    matrix placement;
    placement.read(in);
    // The record's matrix places the bitmap in the shape; the fill needs the way back, from shape
    // to bitmap.
    m_bitmap_matrix.set_inverse(placement);
}

void fill_style::set_gradient_matrix_from(const matrix& gradient)
{
    // The steps are concatenated in reverse: a point goes through the inverse first, then the
    // scale, then the translation. On a linear gradient -16384 / 128 + 128 gives 0 and 16384 / 128
    // + 128 gives 256; on a radial one the same ends give 0 and 64 through / 512 + 32.
    matrix inverse;
    inverse.set_inverse(gradient);
    matrix to_texture;
    if (m_type == RADIAL_GRADIENT) {
        to_texture.concatenate_translation(RADIAL_TEXTURE_SIZE / 2, RADIAL_TEXTURE_SIZE / 2);
        to_texture.concatenate_scale(1.0f / 512.0f);
    } else {
        to_texture.concatenate_translation(LINEAR_TEXTURE_WIDTH / 2, 0);
        to_texture.concatenate_scale(1.0f / 128.0f);
    }
    to_texture.concatenate(inverse);
    m_gradient_matrix = to_texture;
}

bool fill_style::apply(int fill_side, float /*ratio*/) const
{
    if (m_type == SOLID) {
        render::fill_style_color(fill_side, m_color);
        return true;
    }
    if (is_gradient(m_type)) {
        // The texture is missing after set_lerp, so it is built here; the member is mutable
        // because apply is const. A gradient without stops still has none and answers false, with
        // nothing set in the renderer.
        if (!m_gradient_bitmap)
            m_gradient_bitmap = create_gradient_bitmap();
        if (!m_gradient_bitmap)
            return false;
        render::fill_style_bitmap(fill_side, m_gradient_bitmap.get_ptr(), m_gradient_matrix, WRAP_CLAMP);
        return true;
    }
    // Every remaining type ends here, including the focal gradient, which has no bitmap character
    // from reading and so answers false.
    bitmap_info* bitmap = m_bitmap_character ? m_bitmap_character->get_bitmap_info() : nullptr;
    if (!bitmap)
        return false;
    render::fill_style_bitmap(fill_side, bitmap, m_bitmap_matrix,
                              m_type == HARD_REPEATING_BITMAP ? WRAP_REPEAT : WRAP_CLAMP);
    return true;
}

rgba fill_style::sample_gradient(int ratio) const
{
    // Needs at least one stop; create_gradient_bitmap checks that before calling.
    const gradient_record& first = m_gradients[0];
    if (ratio < first.m_ratio || m_gradients.size() == 1)
        return first.m_color;
    // Stops are expected in rising order of ratio. The first one at or above the wanted ratio
    // closes the interval: with stops at 0, 100 and 200, ratio 150 skips 100 and blends halfway
    // from 100 to 200.
    for (int k = 1; k < m_gradients.size(); ++k) {
        const gradient_record& before = m_gradients[k - 1];
        const gradient_record& after = m_gradients[k];
        if (after.m_ratio < ratio)
            continue;
        // Two stops may share a ratio; taking 0 then avoids a division by zero and picks the
        // earlier colour.
        const float t = after.m_ratio == before.m_ratio
            ? 0.0f
            : float(ratio - before.m_ratio) / float(after.m_ratio - before.m_ratio);
        rgba color;
        color.set_lerp(before.m_color, after.m_color, t);
        return color;
    }
    return m_gradients.back().m_color;
}

bitmap_info* fill_style::create_gradient_bitmap() const
{
    if (!is_gradient(m_type) || m_gradients.empty())
        return nullptr;
    const bool radial = m_type == RADIAL_GRADIENT;
    const int width = radial ? RADIAL_TEXTURE_SIZE : LINEAR_TEXTURE_WIDTH;
    const int height = radial ? RADIAL_TEXTURE_SIZE : LINEAR_TEXTURE_HEIGHT;
    image_rgba* image = create_rgba(width, height);
    if (!image)
        return nullptr;
    // A pixel's colour depends on its ratio alone: sample each ratio once.
    std::array<rgba, 256> ramp;
    for (int ratio = 0; ratio < 256; ++ratio)
        ramp[ratio] = sample_gradient(ratio);
    const radial_table& radial_ratio = radial_ratios();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A linear texture is 256 wide, so the column is itself the ratio and all rows are
            // alike. Changing that width would break the index into the ramp.
            const rgba& c = ramp[radial ? radial_ratio[y * RADIAL_TEXTURE_SIZE + x] : x];
            image->set_pixel(x, y, c.m_r, c.m_g, c.m_b, c.m_a);
        }
    }
    bitmap_info* bitmap = render::create_bitmap_info_rgba(image);
    delete image;
    return bitmap;
}

void fill_style::set_lerp(const fill_style& a, const fill_style& b, float t)
{
    m_type = a.m_type;
    m_color.set_lerp(a.m_color, b.m_color, t);
    m_gradient_matrix.set_lerp(a.m_gradient_matrix, b.m_gradient_matrix, t);
    // Stops are blended in place and the array is not resized, so this style must already hold its
    // stops; those beyond the shortest of the three arrays keep their values.
    for (int i = 0; i < m_gradients.size() && i < a.m_gradients.size() && i < b.m_gradients.size(); ++i) {
        m_gradients[i].m_ratio = lerp_ratio(a.m_gradients[i].m_ratio, b.m_gradients[i].m_ratio, t);
        m_gradients[i].m_color.set_lerp(a.m_gradients[i].m_color, b.m_gradients[i].m_color, t);
    }
    // The old texture shows the previous blend; dropping it makes apply build one from the new
    // stops.
    m_gradient_bitmap = nullptr;
    m_bitmap_character = a.m_bitmap_character;
    m_bitmap_matrix.set_lerp(a.m_bitmap_matrix, b.m_bitmap_matrix, t);
}

} // namespace swfplayer
