#pragma once
// The bitmap-font atlas: an RGBA texture atlas holding each (font, code,
// size) once. It never evicts: when full, it starts over after the renderer
// has drawn what is queued.

#include "swfplayer/texture_cache.h"

#include <cstdint>

namespace swfplayer {

class rect;

class bitmap_glyph_texture_cache : public texture_cache
{
public:
    bitmap_glyph_texture_cache(int width, int height);

    // Sets region_bounds to the glyph's atlas rectangle (texture pixels),
    // inserting it first when needed; a glyph that cannot be placed leaves it
    // as it was. entity is the glyph's bitmap_font_entity.
    void get_glyph_region(uint16_t code, void* entity, int size, rect& region_bounds);
    // Decodes the glyph into a new region; false without the glyph or room.
    bool add_glyph_region(uint16_t code, void* entity, int size);
};

} // namespace swfplayer
