#pragma once
// A bitmap font opened from a file: the abstract decoder of one glyph at a
// time, and the cache of the metrics of each (code, size) asked of it.

#include "base/hash.h"
#include "base/tu_string.h"
#include "swfplayer/ref_counted.h"

#include <cstdint>

namespace swfplayer {

class bitmap_glyph_provider;
class bitmap_info;
class rect;
struct glyph_entity;

// One decoded glyph cell: rows of width RGBA pixels, borrowed from the font.
struct bitmap_glyph_data
{
    int pitch;
    int width;
    int height;
    uint32_t* pixels;
};

// Pixels of the cell, and the advance in 1024 units per em of the requested
// size, divided by 20.
struct bitmap_glyph_metrics
{
    int first_column;
    int baseline;
    int cell_width;
    int cell_height;
    int advance;
};

class bitmap_font_entity : public ref_counted
{
public:
    bitmap_font_entity(bitmap_glyph_provider* provider, const tu_string& file_name);
    ~bitmap_font_entity() override;

    // Decodes one glyph; either pointer may be null. False when the font has
    // no such glyph.
    virtual bool get_char_image(bitmap_glyph_data* data, uint16_t code, int size, bitmap_glyph_metrics* metrics) = 0;

    // The glyph's metrics (bounds as shares of its atlas region, advance in
    // 1024 units per em) and the atlas it is drawn from; null, filling
    // nothing, without the glyph or without an atlas. A size below 1 is 1.
    bitmap_info* get_char_image(uint16_t code, int size, rect* bounds, float* advance);

    const tu_string& get_file_name() const { return m_file_name; }
    // The line height in 1024 units per em, divided by 20; 1 until read.
    float get_height() const { return m_height; }

protected:
    bitmap_glyph_provider* m_provider;
    tu_string m_file_name;
    hash<uint64_t, glyph_entity*> m_glyphs;
    float m_height = 1.0f;
};

} // namespace swfplayer
