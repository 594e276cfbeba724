/*
 * Finds a glyph's atlas rectangle by face, code, size and filter, and renders the glyph there on a
 * miss. Rendering borrows the bitmap in the face's glyph slot, takes a region with margins for the
 * filter, then copies in that bitmap or a glow or blur made from it. Both filters build their
 * image in one shared scratch buffer, so it must reach the atlas before scratch is called again.
 */
#include "swfplayer/glyph_texture_cache.h"

#include "swfplayer/face_entity.h"
#include "swfplayer/filter.h"
#include "swfplayer/filter_engine.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/render_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace swfplayer {

namespace {

// S[i] = floor(sqrt(255 i)): the glow's weights are S[S[linear weight]].
struct sqrt_table
{
    sqrt_table()
    {
        for (int i = 0; i < 256; ++i)
            s[i] = uint8_t(std::floor(std::sqrt(255.0 * i)));
    }
    uint8_t s[256];
};

// The low byte of the whole part, as text drawing takes filter sizes.
uint8_t low_byte(float value)
{
    // The range test comes first because converting NaN, infinity or a float too large for int is
    // undefined; those give 0. Larger sizes wrap: 260.5 becomes 260, then 4.
    return std::isfinite(value) && std::fabs(value) < 2.0e9f ? uint8_t(unsigned(int(value))) : 0;
}

} // namespace

glyph_texture_cache::filter_info glyph_texture_cache::filter_key(const filter& f)
{
    filter_info key;
    if (f.type == filter::GLOW) {
        key.glow = low_byte(std::max(f.blur_x, f.blur_y));
    } else if (f.type == filter::DROP_SHADOW || f.type == filter::BLUR) {
        key.blur_x = low_byte(f.blur_x);
        key.blur_y = low_byte(f.blur_y);
    }
    return key;
}

glyph_texture_cache::glyph_texture_cache(int width, int height) : texture_cache(width, height, 1, false) { }

int glyph_texture_cache::glow_weight(int g, int dx, int dy)
{
    // g must be above 0, since it divides. With g = 2 at (1, 0), linear is 255 * 3 / 4 = 191.25,
    // cut to 191; the table turns 191 into 220 and 220 into 236.
    float linear = 255.0f * float(2 * g - std::abs(dx) - std::abs(dy)) / float(2 * g);
    linear = std::min(255.0f, std::max(0.0f, linear));
    static const sqrt_table table;
    return table.s[table.s[int(linear)]];
}

void glyph_texture_cache::get_glyph_region(uint16_t code, void* entity, int size, const filter_info& filter,
                                           rect& region_bounds)
{
    // add_glyph_region clamps the same way, so both build the same key; otherwise the lookup at
    // the end would miss.
    size = std::max(size, 1);
    const key k(entity, code, size, filter.glow, filter.blur_x, filter.blur_y);
    if (!find_region(k) && !add_glyph_region(code, entity, size, filter, false)) {
        // The renderer draws the text still queued from the atlas before any
        // of its glyphs is overwritten.
        if (render_handler* handler = get_render_handler())
            handler->flush();
        if (!add_glyph_region(code, entity, size, filter, true)) {
            reset();
            add_glyph_region(code, entity, size, filter, false);
        }
    }
    if (region* r = find_region(k)) {
        // Stamped on a hit too, so that eviction by age sees this use.
        stamp(r);
        get_region_bounds(r, region_bounds);
    }
}

bool glyph_texture_cache::add_glyph_region(uint16_t code, void* entity, int size, const filter_info& filter, bool evict)
{
    size = std::max(size, 1);
    face_entity* face = static_cast<face_entity*>(entity);
    if (!face || !face->get_face() || !lock_for_writing() || !face->load_glyph(code, size, true))
        return false;
    const FT_Bitmap& bitmap = face->get_face()->glyph->bitmap;
    // A negative pitch means rows stored bottom-up, while the row arithmetic here steps forward
    // from the buffer's start.
    if (bitmap.pitch < 0)
        return false;
    const coverage glyph{ bitmap.buffer, int(bitmap.width), int(bitmap.rows), bitmap.pitch };

    // The pitch, not the width, sets the size: pitch 12 and 10 rows with a glow of 3 ask for 12 +
    // 1 + 6 = 19 by 10 + 1 + 6 = 17.
    int width = glyph.pitch + 1;
    int height = glyph.height + 1;
    if (filter.glow > 0) {
        width += 2 * filter.glow;
        height += 2 * filter.glow;
    } else {
        width += 2 * filter.blur_x;
        height += 2 * filter.blur_y;
    }
    get_region_size_requirement(width, height);
    region* r = evict ? find_used_region(width, height) : find_available_region(width, height);
    if (!r)
        return false;
    enter(key(entity, code, size, filter.glow, filter.blur_x, filter.blur_y), r);
    // An evicted region still holds the old glyph, and the copy below can cover less than the
    // region.
    clear_region(r, width, height);

    if (filter.glow > 0)
        copy_to_region(r, glow_image(glyph, filter.glow, width, height));
    else if (filter.blur_x > 0 || filter.blur_y > 0)
        copy_to_region(r, blur_image(glyph, filter, width, height));
    else
        copy_to_region(r, glyph);
    return true;
}

unsigned char* glyph_texture_cache::scratch(int bytes)
{
    if (m_scratch.size() < bytes)
        m_scratch.resize(bytes);
    // glow_image takes maxima against what is already there, and blur_image leaves margins
    // unwritten around the glyph, so both need zeros.
    std::memset(&m_scratch[0], 0, size_t(bytes));
    return &m_scratch[0];
}

glyph_texture_cache::coverage glyph_texture_cache::glow_image(const coverage& glyph, int g, int width, int height)
{
    unsigned char* out = scratch(width * height);
    // The diamond reaches g + 1 pixels right and down, g left and up.
    for (int dy = g + 1; dy >= -g; --dy) {
        for (int dx = g + 1; dx >= -g; --dx) {
            const int weight = glow_weight(g, dx, dy);
            if (weight == 0)
                continue;
            for (int y = 0; y < glyph.height; ++y) {
                const unsigned char* in = glyph.data + size_t(y) * glyph.pitch;
                unsigned char* row = out + size_t(y + dy + g) * width + (dx + g);
                for (int x = 0; x < glyph.width; ++x) {
                    // The strongest contribution wins, not the sum: coverage 128 at weight 236
                    // gives 118, which replaces a smaller value.
                    const int value = std::min(255, in[x] * weight / 255);
                    row[x] = uint8_t(std::max<int>(row[x], value));
                }
            }
        }
    }
    return { out, width - 1, height - 1, width };
}

glyph_texture_cache::coverage glyph_texture_cache::blur_image(const coverage& glyph, const filter_info& info, int width,
                                                              int height)
{
    const int image_bytes = (width + 2 * info.blur_x) * (height + 2 * info.blur_y);
    // Both images come from one call, because a second call would clear the first and could move
    // the buffer.
    unsigned char* first = scratch(2 * image_bytes);
    unsigned char* second = first + image_bytes;
    filter_engine::raster source{
        const_cast<unsigned char*>(glyph.data), 0, 0, glyph.width, glyph.height, glyph.pitch, 1
    };
    // The glyph sits blur_x and blur_y pixels in, so the blur has room to spread on the left and
    // top as well.
    filter_engine::raster placed{ first, info.blur_x, info.blur_y, glyph.width, glyph.height, width, 1 };
    filter_engine::copy(source, placed);

    filter blur;
    blur.type = filter::BLUR;
    blur.blur_x = info.blur_x;
    blur.blur_y = info.blur_y;
    filter_engine::params p{ &blur,
                             { first, 0, 0, width - 1, height - 1, width, 1 },
                             { second, 0, 0, width - 1, height - 1, width, 1 } };
    filter_engine::apply(p);
    return { p.dst.data, width - 1, height - 1, width };
}

void glyph_texture_cache::copy_to_region(const region* r, const coverage& source)
{
    unsigned char* pixels = region_pixels(r);
    // Row by row, since the atlas and the source can differ in pitch.
    for (int y = 0; y < source.height; ++y)
        std::memcpy(pixels + size_t(y) * get_pitch(), source.data + size_t(y) * source.pitch, size_t(source.width));
}

} // namespace swfplayer
