#pragma once
// A bitmap font read from a ".fnt" file (integers big-endian):
//
//   0   12 bytes    not read
//   12  u32 N       glyph count
//   16  u32 W, H    cell width and height in pixels
//   24  u32         baseline: pixels from the cell's top
//   28  u32         font size in pixels
//   32  u32         spacing: pixels added to every advance
//   36  u32         first code: the code of glyph 0
//   40  u32 x N+1   absolute offsets: glyph i occupies [offset i, offset i+1)
//
// A glyph record is a u16 first and a u16 last used column, then the W x H
// pixels of the cell run-length coded: a control byte c with bit 7 set is
// followed by one pixel standing for (c & 0x7F) + 1 pixels, otherwise by
// c + 1 pixels. A pixel's bytes are alpha, blue, green, red.
//
// Nothing in a file is trusted: a header that cannot be read whole, a font
// size, cell or count that the file cannot back makes a font without glyphs,
// offsets must lie in the file, and decoding stops at the end of the cell and
// of the record.

#include "base/array.h"
#include "base/membuf.h"
#include "swfplayer/bitmap_font_entity.h"

namespace swfplayer {

class tu_file;

class default_bitmap_font_entity : public bitmap_font_entity
{
public:
    // Opens the file and reads its header and offsets; with the provider's
    // preload also the rest of the file, which it then closes.
    default_bitmap_font_entity(bitmap_glyph_provider* provider, const tu_string& path);
    // The same over a file already open (or in an error state), which the
    // font takes over.
    default_bitmap_font_entity(bitmap_glyph_provider* provider, const tu_string& path, tu_file* file);
    ~default_bitmap_font_entity() override;

    using bitmap_font_entity::get_char_image;
    bool get_char_image(bitmap_glyph_data* data, uint16_t code, int size, bitmap_glyph_metrics* metrics) override;

    // Whether the header was read: the font has glyphs.
    bool is_open() const { return m_glyph_count >= 0; }
    // The codes of the glyphs: from the first code on, the glyph count.
    int get_first_code() const { return m_fields.first_code; }
    int get_glyph_count() const { return is_open() ? m_glyph_count : 0; }

private:
    struct header_fields
    {
        int glyph_count;
        int cell_width;
        int cell_height;
        int baseline;
        int font_size;
        int spacing;
        int first_code;
    };

    bool read_header(int file_length);
    uint32_t header_u32(int offset) const;
    // The record's bytes, or null when they are not in the file.
    const unsigned char* glyph_record(int index, int* length);
    void decode_cell(const unsigned char* record, int length);

    array<uint32_t> m_pixels;
    membuf m_glyph_buffer;
    membuf m_header;
    membuf* m_file_data = nullptr;
    tu_file* m_file = nullptr;
    int m_file_length = 0;
    // -1 until a header was read.
    int m_glyph_count = -1;
    header_fields m_fields{};
};

} // namespace swfplayer
