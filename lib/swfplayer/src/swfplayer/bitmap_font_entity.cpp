/*
 * Answers glyph metric requests from a cache keyed by code and size, calling the subclass's
 * decoder on a miss. The entries are owned here and deleted with the font.
 */
#include "swfplayer/bitmap_font_entity.h"

#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/bitmap_glyph_texture_cache.h"
#include "swfplayer/glyph_entity.h"
#include "swfplayer/log.h"

#include <algorithm>

namespace swfplayer {

bitmap_font_entity::bitmap_font_entity(bitmap_glyph_provider* provider, const tu_string& file_name)
    : m_provider(provider), m_file_name(file_name)
{
}

bitmap_font_entity::~bitmap_font_entity()
{
    for (auto& e : m_glyphs)
        delete e.second;
}

bitmap_info* bitmap_font_entity::get_char_image(uint16_t code, int size, rect* bounds, float* advance)
{
    size = std::max(size, 1);
    const uint64_t key = glyph_entity_key(code, size);
    glyph_entity* entity = nullptr;
    if (!m_glyphs.get(key, &entity)) {
        bitmap_glyph_data data;
        bitmap_glyph_metrics metrics;
        // Failures are not cached, so a missing glyph is decoded again at each request.
        if (!get_char_image(&data, code, size, &metrics))
            return nullptr;
        if (!m_provider->get_atlas()) {
            log_error("bitmap texture cache not initialized\n");
            return nullptr;
        }
        int width = metrics.cell_width + 1;
        int height = metrics.cell_height + 1;
        texture_cache::get_region_size_requirement(width, height);
        entity = new glyph_entity;
        // The bounds are divided by the region's size, not the cell's: a cell 10 wide in a region
        // 16 wide ends at 0.625.
        entity->bounds.m_x_min = float(metrics.first_column) / float(width);
        entity->bounds.m_x_max = float(metrics.cell_width) / float(width);
        entity->bounds.m_y_min = float(metrics.baseline) / float(height);
        entity->bounds.m_y_max = float(metrics.cell_height) / float(height);
        // Undoes the decoder's division by 20, giving 1024 units per em.
        entity->advance = float(metrics.advance) * 20.0f;
        m_glyphs.add(key, entity);
    }
    *bounds = entity->bounds;
    *advance = entity->advance;
    return m_provider->get_atlas()->get_bitmap();
}

} // namespace swfplayer
