/*
 * Copies decoded bitmap-font glyphs into a shared atlas of four bytes a pixel and reports where
 * each one sits. A lookup that misses inserts the glyph; if that fails, queued drawing is flushed,
 * the atlas is reset and the insert is tried once more. Rectangles handed out before a reset must
 * not be used after it.
 */
#include "swfplayer/bitmap_glyph_texture_cache.h"

#include "swfplayer/bitmap_font_entity.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/render_handler.h"

#include <algorithm>
#include <cstring>

namespace swfplayer {

bitmap_glyph_texture_cache::bitmap_glyph_texture_cache(int width, int height) : texture_cache(width, height, 4, false)
{
}

void bitmap_glyph_texture_cache::get_glyph_region(uint16_t code, void* entity, int size, rect& region_bounds)
{
    // add_glyph_region clamps in the same way, so the key looked up here matches the key it
    // stores: sizes 0 and 1 share one entry.
    size = std::max(size, 1);
    const key k(entity, code, size);
    if (!find_region(k) && !add_glyph_region(code, entity, size)) {
        // The renderer draws the text still queued from the atlas first.
        if (render_handler* handler = get_render_handler())
            handler->flush();
        reset();
        add_glyph_region(code, entity, size);
    }
    if (const region* r = find_region(k))
        get_region_bounds(r, region_bounds);
}

bool bitmap_glyph_texture_cache::add_glyph_region(uint16_t code, void* entity, int size)
{
    size = std::max(size, 1);
    bitmap_glyph_data data;
    bitmap_glyph_metrics metrics;
    if (!entity || !lock_for_writing() ||
        !static_cast<bitmap_font_entity*>(entity)->get_char_image(&data, code, size, &metrics))
        return false;
    // The spare column and row are cleared with the region and keep neighbouring glyphs apart.
    int width = data.width + 1;
    int height = data.height + 1;
    get_region_size_requirement(width, height);
    region* r = find_available_region(width, height);
    if (!r)
        return false;
    enter(key(entity, code, size), r);
    clear_region(r, width, height);
    unsigned char* out = region_pixels(r);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data.pixels);
    for (int y = 0; y < data.height; ++y)
        std::memcpy(out + size_t(y) * get_pitch(), in + size_t(y) * data.pitch, size_t(data.width) * 4);
    return true;
}

} // namespace swfplayer
