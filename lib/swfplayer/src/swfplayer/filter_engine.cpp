/*
 * Blurs byte rasters with a separable Gaussian, one pass along the rows and one along the columns,
 * and keeps a table of atlas regions for characters. Both passes share one line routine and differ
 * only in the steps and strides they give it. A pass cannot work in place, so apply alternates
 * between the two rasters of its params and both must be writable. For cached drawing, add_cached
 * has to reserve a region before display_cached can find the character.
 */
#include "swfplayer/filter_engine.h"

#include "swfplayer/bitmap_info.h"
#include "swfplayer/character.h"
#include "swfplayer/cxform.h"
#include "swfplayer/filter.h"
#include "swfplayer/render.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

namespace swfplayer {

filter_engine* filter_engine::s_instance = nullptr;

namespace {

// One pass runs along lines of count pixels: neighbours along a line lie
// step bytes apart, lines stride bytes apart, in each raster.
struct pass_shape
{
    // For RGBA with a pitch of 40, a horizontal pass has step 4 and stride 40, a vertical one step
    // 40 and stride 4.
    int count;
    int lines;
    int src_step;
    int dst_step;
    int src_stride;
    int dst_stride;
};

void blur_line_alpha(const unsigned char* src, unsigned char* dst, const pass_shape& s, int r, const float* w)
{
    for (int x = 0; x < s.count; ++x) {
        float sum = 0;
        // The bounds of k keep x + k inside the line: at x = 0 with radius 2 it runs from 0 to 2,
        // and the two weights to the left are left out.
        for (int k = std::max(-r, -x); k <= std::min(r, s.count - 1 - x); ++k)
            sum += w[k + r] * src[(x + k) * s.src_step];
        dst[x * s.dst_step] = (unsigned char)int(sum);
    }
}

// Colour channels come out premultiplied by alpha.
void blur_line_rgba(const unsigned char* src, unsigned char* dst, const pass_shape& s, int r, const float* w)
{
    for (int x = 0; x < s.count; ++x) {
        float red = 0, green = 0, blue = 0, alpha = 0;
        for (int k = std::max(-r, -x); k <= std::min(r, s.count - 1 - x); ++k) {
            const unsigned char* p = src + (x + k) * s.src_step;
            // Colour is weighted by its own alpha, so the hidden colour of transparent pixels does
            // not bleed into the result. An even white area of alpha 128 comes out with colour
            // channels of about 128.
            const float t = w[k + r] * p[3] / 255.0f;
            red += t * p[0];
            green += t * p[1];
            blue += t * p[2];
            alpha += w[k + r] * p[3];
        }
        unsigned char* out = dst + x * s.dst_step;
        out[0] = (unsigned char)(int(red) & 0xFF);
        out[1] = (unsigned char)(int(green) & 0xFF);
        out[2] = (unsigned char)(int(blue) & 0xFF);
        out[3] = (unsigned char)(int(alpha) & 0xFF);
    }
}

unsigned char* corner(const filter_engine::raster& r)
{
    // The x is already in bytes and is not multiplied by the pixel size.
    return r.data + size_t(r.pitch) * r.y + r.x;
}

void run_pass(filter_engine::params& p, float blur, const pass_shape& s)
{
    // Written as a negation so that a NaN size is turned away too; dst is left untouched.
    if (!(blur > 0) || s.count <= 0 || s.lines <= 0)
        return;
    float w[2 * filter_engine::MAX_RADIUS + 1];
    const int r = filter_engine::gaussian_kernel(blur, w);
    // A radius of 0 still has to fill dst, because apply swaps the rasters after the pass and
    // takes dst as the result.
    if (r == 0) {
        filter_engine::copy(p.src, p.dst);
        return;
    }
    const unsigned char* src = corner(p.src);
    unsigned char* dst = corner(p.dst);
    for (int line = 0; line < s.lines; ++line) {
        const unsigned char* in = src + size_t(line) * s.src_stride;
        unsigned char* out = dst + size_t(line) * s.dst_stride;
        // Any pixel size other than 1 is handled as four bytes with alpha last.
        if (p.src.bytes_per_pixel == 1)
            blur_line_alpha(in, out, s, r, w);
        else
            blur_line_rgba(in, out, s, r, w);
    }
}

} // namespace

int filter_engine::gaussian_kernel(float blur, float* w)
{
    // The size is limited before the conversion to int, so a huge value cannot overflow it. A size
    // of 5.8 gives radius 5, sigma 2.5 and 11 weights.
    const int r = blur >= 1 ? int(std::min(blur, float(MAX_RADIUS))) : 0;
    const float sigma = float(r) / 2.0f;
    if (r == 0) {
        w[0] = 1;
        return 0;
    }
    float sum = 0;
    for (int k = -r; k <= r; ++k) {
        w[k + r] = std::exp(-float(k * k) / (2 * sigma * sigma)) / (sigma * 2.5066283f);
        sum += w[k + r];
    }
    // Cutting the curve off at the radius loses its tails; dividing by the sum makes the weights
    // add up to 1 again, so even areas away from the edges keep their brightness.
    for (int i = 0; i <= 2 * r; ++i)
        w[i] /= sum;
    return r;
}

filter_engine::filter_engine(int width, int height) : texture_cache(width, height, 4, false) { }

filter_engine::~filter_engine()
{
    // Frees the table alone: its entries hold plain pointers, and the characters are not deleted
    // with it.
    delete m_cache;
}

void filter_engine::copy(const raster& src, raster& dst)
{
    // The size comes from src alone, so dst needs room for it, and the two areas must not overlap,
    // as memcpy requires.
    const size_t row_bytes = size_t(src.width) * src.bytes_per_pixel;
    for (int r = 0; r < src.height; ++r)
        std::memcpy(dst.data + size_t(dst.pitch) * (dst.y + r) + dst.x,
                    src.data + size_t(src.pitch) * (src.y + r) + src.x, row_bytes);
}

void filter_engine::apply_blur_h(params& p)
{
    const int bpp = p.src.bytes_per_pixel;
    run_pass(p, p.filter->blur_x, { p.src.width, p.src.height, bpp, bpp, p.src.pitch, p.dst.pitch });
}

void filter_engine::apply_blur_v(params& p)
{
    const int bpp = p.src.bytes_per_pixel;
    // Columns become the lines: count is the height, and step and stride trade places compared
    // with the horizontal pass.
    run_pass(p, p.filter->blur_y, { p.src.height, p.src.width, p.src.pitch, p.dst.pitch, bpp, bpp });
}

void filter_engine::apply(params& p)
{
    switch (p.filter->type) {
    case filter::BLUR:
        // Each pass is followed by a swap that makes its output the next source, and the swap
        // after both puts the latest output in dst. With buffers A and B, two passes go A to B to
        // A and end with dst as A; a single pass ends with dst as B; with no pass dst is the
        // untouched A.
        if (p.filter->blur_x > 0) {
            apply_blur_h(p);
            std::swap(p.src, p.dst);
        }
        if (p.filter->blur_y > 0) {
            apply_blur_v(p);
            std::swap(p.src, p.dst);
        }
        std::swap(p.src, p.dst);
        break;
    case filter::GLOW:
        std::swap(p.src, p.dst);
        for (int r = 0; r < p.dst.height; ++r)
            std::memset(p.dst.data + size_t(p.dst.pitch) * (p.dst.y + r), 0, size_t(p.dst.pitch));
        break;
    case filter::DROP_SHADOW:
        copy(p.src, p.dst);
        break;
    default:
        break;
    }
}

bool filter_engine::add_cached(character* ch, const rect& bounds)
{
    // Twenty twips make a pixel, and a part of a pixel takes a whole one: 205 twips need 11.
    int width = int(std::ceil((bounds.m_x_max - bounds.m_x_min) / 20.0f));
    int height = int(std::ceil((bounds.m_y_max - bounds.m_y_min) / 20.0f));
    get_region_size_requirement(width, height);
    region* r = find_available_region(width, height);
    if (!r)
        return false;
    if (!m_cache)
        m_cache = new cache_table;
    // Keyed by the character's address, so a later call for the same character replaces its entry.
    m_cache->set(ch, cache_entry{ ch, bounds, r });
    return true;
}

bool filter_engine::display_cached(character* ch)
{
    cache_entry entry{};
    if (ch == m_rendering || !m_cache || !m_cache->get(ch, &entry) || !entry.atlas_region)
        return false;
    const float w = entry.bounds.m_x_max - entry.bounds.m_x_min;
    const float h = entry.bounds.m_y_max - entry.bounds.m_y_min;
    rect coords;
    coords.m_x_max = w;
    coords.m_y_max = h;
    rect uv;
    get_region_bounds(entry.atlas_region, uv);
    // Uses the exact size instead of the rounded one of the region: 205 twips cover 10.25 pixels,
    // so the spare part of the last pixel is not stretched into the picture.
    uv.m_x_max = uv.m_x_min + w / 20.0f;
    uv.m_y_max = uv.m_y_min + h / 20.0f;
    const float texture_width = float(get_bitmap()->get_width());
    const float texture_height = float(get_bitmap()->get_height());
    // Pixels become fractions of the texture: 64 in a texture 256 wide is 0.25.
    uv.m_x_min /= texture_width;
    uv.m_x_max /= texture_width;
    uv.m_y_min /= texture_height;
    uv.m_y_max /= texture_height;
    // Transforming opaque white yields the tint that carries the character's colour transform to
    // the whole image.
    const rgba color = ch->get_world_cxform().transform(rgba(255, 255, 255, 255));
    render::draw_bitmap(ch->get_world_matrix(), get_bitmap(), coords, uv, color);
    return true;
}

} // namespace swfplayer
