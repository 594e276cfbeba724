/*
 * Loads a bitmap font's header and offset table up front, then decodes glyphs on request. A lookup
 * turns a character code into an index, finds that glyph's record through the table, expands its
 * runs into a pixel buffer and derives the metrics. Records come from memory when the font was
 * preloaded, otherwise from the file, which then stays open. A glyph count of -1 marks the font as
 * unusable and makes lookups fail.
 */
#include "swfplayer/default_bitmap_font_entity.h"

#include "base/tu_file.h"
#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/log.h"

#include <algorithm>
#include <cstring>

namespace swfplayer {

namespace {

const int HEADER_BYTES = 40;
// The largest cell, 256 x 256 pixels: a glyph of more is not a font glyph.
const int MAX_CELL_PIXELS = 1 << 16;

uint32_t big_endian_u32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A pixel from its file bytes alpha, blue, green, red, laid out in memory as
// red, green, blue, alpha.
uint32_t pixel_of(const unsigned char* p)
{
    // Building the bytes in memory order and copying them gives the same layout on little- and
    // big-endian machines.
    const unsigned char rgba[4] = { p[3], p[2], p[1], p[0] };
    uint32_t pixel = 0;
    std::memcpy(&pixel, rgba, 4);
    return pixel;
}

// An advance truncated to whole units; a file's spacing can be any 32-bit
// value, and text is laid out in floats of twips.
int whole_advance(float units)
{
    // Clamps to 2^24 in magnitude before the cast, since converting a float outside int's range is
    // undefined.
    const float limit = float(1 << 24);
    return int(std::max(-limit, std::min(limit, units)));
}

} // namespace

default_bitmap_font_entity::default_bitmap_font_entity(bitmap_glyph_provider* provider, const tu_string& path)
    : default_bitmap_font_entity(provider, path, new tu_file(path.c_str(), "rb"))
{
}

default_bitmap_font_entity::default_bitmap_font_entity(bitmap_glyph_provider* provider, const tu_string& path,
                                                       tu_file* file)
    : bitmap_font_entity(provider, path), m_file(file)
{
    if (m_file->get_error() == tu_file::TU_FILE_NO_ERROR) {
        m_file->go_to_end();
        m_file_length = m_file->get_position();
        m_file->set_position(0);
        if (!read_header(m_file_length))
            log_error("bitmap font '%s': not a font file\n", path.c_str());
    }
    if (is_open() && provider->get_preload()) {
        // The header buffer already holds everything up to the end of the offset table, so only
        // the glyph records are loaded. A short read closes the font again.
        const int table_end = m_header.size();
        m_file_data = new membuf;
        m_file_data->resize(m_file_length - table_end);
        m_file->set_position(table_end);
        if (m_file->read_fully(m_file_data) != m_file_data->size())
            m_glyph_count = -1;
    }
    // The file is kept only for a usable font that must still read its records on demand.
    if (!is_open() || m_file_data) {
        delete m_file;
        m_file = nullptr;
    }
}

default_bitmap_font_entity::~default_bitmap_font_entity()
{
    delete m_file_data;
    delete m_file;
}

uint32_t default_bitmap_font_entity::header_u32(int offset) const
{
    return big_endian_u32(m_header.data() + offset);
}

bool default_bitmap_font_entity::read_header(int file_length)
{
    // Even a font with no glyphs has one table entry, hence the 4 bytes beyond the header.
    if (file_length < HEADER_BYTES + 4)
        return false;
    m_header.resize(HEADER_BYTES);
    if (m_file->read_fully(&m_header) != HEADER_BYTES)
        return false;
    const uint32_t count = header_u32(12);
    const uint32_t width = header_u32(16);
    const uint32_t height = header_u32(20);
    // The count is compared by division so that a huge value cannot overflow: a 60-byte file
    // allows (60 - 44) / 4 = 4 glyphs, whose five offsets end exactly at byte 60. The cell area is
    // computed in 64 bits for the same reason.
    const int32_t size = int32_t(header_u32(28));
    // The offset table must lie in the file, and the cell be a glyph's.
    if (size <= 0 || count > uint32_t(file_length - HEADER_BYTES - 4) / 4 || width == 0 || height == 0 ||
        uint64_t(width) * height > MAX_CELL_PIXELS)
        return false;
    m_fields = header_fields{ int(count), int(width),          int(height),        int(header_u32(24)),
                              size,       int(header_u32(32)), int(header_u32(36)) };
    // The size cancels out: 16 gives 16 * (1024 / 320) = 51.2, and so does any other size, up to
    // rounding.
    m_height = float(size) * (1024.0f / (float(size) * 20.0f));
    const int table_end = HEADER_BYTES + 4 * (int(count) + 1);
    // Reads again from byte 0 so that header and table share one buffer and header_u32 can take
    // file offsets directly.
    m_header.resize(table_end);
    m_file->set_position(0);
    if (m_file->read_fully(&m_header) != table_end)
        return false;
    // Set last, so that a failure in any earlier step leaves the font closed.
    m_glyph_count = int(count);
    return true;
}

const unsigned char* default_bitmap_font_entity::glyph_record(int index, int* length)
{
    const uint32_t start = header_u32(HEADER_BYTES + 4 * index);
    const uint32_t end = header_u32(HEADER_BYTES + 4 * (index + 1));
    const uint32_t table_end = uint32_t(m_header.size());
    // A record must start after the table, hold at least its two column numbers and end within the
    // file. The 64-bit sum keeps a start near 2^32 from wrapping past the check.
    if (start < table_end || uint64_t(end) < uint64_t(start) + 4 || end > uint32_t(m_file_length))
        return nullptr;
    *length = int(end - start);
    // Offsets count from the start of the file but the preloaded data begins at the table's end:
    // with a table ending at 60, offset 100 is byte 40 here.
    if (m_file_data)
        return m_file_data->data() + (start - table_end);
    // The buffer only grows, so its size can exceed the record; callers must go by length. The
    // next read from the file overwrites it.
    if (m_glyph_buffer.size() < *length)
        m_glyph_buffer.resize(*length);
    m_file->set_position(int(start));
    if (m_file->read_bytes(m_glyph_buffer.data(), *length) != *length)
        return nullptr;
    return m_glyph_buffer.data();
}

void default_bitmap_font_entity::decode_cell(const unsigned char* record, int length)
{
    const int cell = m_fields.cell_width * m_fields.cell_height;
    m_pixels.resize(cell);
    // Pixels that a short record doesn't reach stay zero, which is fully transparent.
    std::fill(m_pixels.begin(), m_pixels.end(), 0u);
    uint32_t* pixels = m_pixels.size() > 0 ? &m_pixels[0] : nullptr;
    // Skips the two column numbers.
    int at = 4;
    int done = 0;
    while (done < cell && at < length) {
        const int control = record[at++];
        // Clipping the run to what is left of the cell keeps writes inside the buffer. Control
        // 0x82 repeats one stored pixel three times; 0x02 copies three stored pixels.
        const int run = std::min((control & 0x7F) + 1, cell - done);
        if (control & 0x80) {
            if (at + 4 > length)
                return;
            std::fill(pixels + done, pixels + done + run, pixel_of(record + at));
            at += 4;
            done += run;
            continue;
        }
        for (int i = 0; i < run && at + 4 <= length; ++i, at += 4)
            pixels[done++] = pixel_of(record + at);
    }
}

bool default_bitmap_font_entity::get_char_image(bitmap_glyph_data* data, uint16_t code, int size,
                                                bitmap_glyph_metrics* metrics)
{
    // The first code can be any 32-bit value, so the difference is taken in 64 bits.
    const int64_t index = int64_t(code) - m_fields.first_code;
    if (!is_open() || index < 0 || index >= m_glyph_count)
        return false;
    int length = 0;
    const unsigned char* record = glyph_record(int(index), &length);
    if (!record)
        return false;
    const int first_column = record[0] << 8 | record[1];
    const int last_column = record[2] << 8 | record[3];
    // Either output may be null, and the pixels are decoded only when wanted. The image points
    // into m_pixels, which the next decoded glyph overwrites.
    if (data) {
        decode_cell(record, length);
        *data = bitmap_glyph_data{ m_fields.cell_width * 4, m_fields.cell_width, m_fields.cell_height, &m_pixels[0] };
    }
    if (metrics) {
        // Converts pixels to units of 1024 per 20 times the size. Columns 2 to 9 with spacing 1
        // use 9 pixels; at size 16 that is 9 * 3.2 = 28.8, truncated to 28. The maximum avoids
        // dividing by zero.
        const float units = 1024.0f / (float(std::max(size, 1)) * 20.0f);
        const float used = float(m_fields.spacing) + float(last_column - first_column + 1);
        *metrics = bitmap_glyph_metrics{ first_column, m_fields.baseline, m_fields.cell_width, m_fields.cell_height,
                                         whole_advance(used * units) };
    }
    return true;
}

} // namespace swfplayer
