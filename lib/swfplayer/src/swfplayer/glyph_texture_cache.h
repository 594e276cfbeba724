#pragma once
// The TrueType glyph atlas: an 8-bit alpha texture atlas into which each
// (face, code, size, filter) is rendered once, with a glow or a blur when
// the text carries one, and from which text draws its glyphs.

#include "base/array.h"
#include "swfplayer/texture_cache.h"

#include <cstdint>

namespace swfplayer {

class rect;
struct filter;

class glyph_texture_cache : public texture_cache
{
public:
    // The filter sizes of a glyph image in whole pixels: a glow filter gives
    // glow (the larger of its blurs), a drop shadow or a blur gives blur_x and
    // blur_y; none gives zeros.
    struct filter_info
    {
        uint8_t glow = 0;
        uint8_t blur_x = 0;
        uint8_t blur_y = 0;
    };

    // The sizes of a glyph drawn with that filter, cut to whole bytes.
    static filter_info filter_key(const filter& f);

    glyph_texture_cache(int width, int height);

    // Sets region_bounds to the glyph's atlas rectangle (texture pixels),
    // rendering it first when needed: into free space, else (after the
    // renderer has drawn what is queued) over the least recently used glyph,
    // else into the emptied atlas. A glyph that cannot be placed leaves
    // region_bounds as it was. entity is the glyph's face_entity.
    void get_glyph_region(uint16_t code, void* entity, int size, const filter_info& filter, rect& region_bounds);
    // Renders one glyph into a new region, taken from free space or, with
    // evict, from the least recently used glyph; false when FreeType cannot
    // render it or no region fits.
    bool add_glyph_region(uint16_t code, void* entity, int size, const filter_info& filter, bool evict);

    // The glow's weight at offset (dx, dy) for a glow of g pixels: 255 at the
    // centre, falling to 0 where |dx| + |dy| reaches 2g.
    static int glow_weight(int g, int dx, int dy);

private:
    // A source image of 8-bit coverage rows.
    struct coverage
    {
        const unsigned char* data;
        int width;
        int height;
        int pitch;
    };

    coverage glow_image(const coverage& glyph, int g, int width, int height);
    coverage blur_image(const coverage& glyph, const filter_info& filter, int width, int height);
    void copy_to_region(const region* r, const coverage& source);
    // At least bytes of scratch space, cleared.
    unsigned char* scratch(int bytes);

    array<unsigned char> m_scratch;
};

} // namespace swfplayer
