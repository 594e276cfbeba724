/*
 * Parses the SWF font tags into glyph shapes, a code table and layout values, then answers glyph,
 * metric and kerning queries from them. The shape tags have to come first: they size the glyph
 * array, and the code table, advances and align zones follow its length. Counts read from a tag
 * are cut to what its remaining bytes can hold. get_glyph tries the context's bitmap provider,
 * then its glyph provider, and only then the embedded shapes through the code table.
 */
#include "swfplayer/font.h"

#include "swfplayer/bitmap_font_entity.h"
#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/glyph.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/rect.h"
#include "swfplayer/shape_character_def.h"
#include "swfplayer/swfplayer_stream.h"

#include <algorithm>

namespace swfplayer {

namespace {

const int DEFINE_FONT = 10;
const int DEFINE_FONT3 = 75;
const int DEFINE_FONT_INFO2 = 62;

// Null when the font has no player any more; the callers then skip the device fonts.
player_context* context_of(const font* f)
{
    player* p = f->get_player();
    return p ? p->get_context() : nullptr;
}

// The count that the tag's bytes can back at bytes_each bytes an entry.
int bounded_count(stream* in, int count, int bytes_each, const char* what)
{
    const int fits = in->get_bytes_left() / bytes_each;
    if (count <= fits)
        return count;
    log_error("font: %d %s do not fit in the tag; %d read\n", count, what, fits);
    return fits;
}

} // namespace

// DefineFont carries no name, so this one stands, and is what the providers are asked for, until
// DefineFontInfo or set_name replaces it.
font::font(player* owner) : character_def(owner), m_name("Times New Roman") { }

font::~font()
{
    delete m_code_table;
    delete m_kerning_pairs;
}

void font::read(stream* in, int tag_code, movie_definition_sub* m)
{
    m_owning_movie = m;
    if (tag_code == DEFINE_FONT)
        read_define_font(in, m);
    else if (tag_code == 48 || tag_code == DEFINE_FONT3)
        read_define_font2(in, tag_code, m);
}

// Leaves the glyph null and the stream where it was when the offset points past the tag. The upper
// bound is tested only inside a tag, and position has 64 bits so that a large offset cannot wrap
// before the test.
void font::read_glyph_shape(stream* in, int64_t position, int tag_code, movie_definition_sub* m, int index)
{
    if (position < 0 || (in->in_tag() && position >= in->get_tag_end_position())) {
        log_error("font: glyph %d lies beyond its tag\n", index);
        return;
    }
    in->set_position(int(position));
    shape_character_def* shape = new shape_character_def(m ? m->get_player() : get_player());
    m_glyphs[index] = shape;
    shape->read(in, tag_code, false, m);
}

// DefineFont stores no glyph count. The first offset, counted from the start of the offset table,
// is also that table's size, so half of it is the count: 6 means three glyphs, with two more
// offsets to read.
void font::read_define_font(stream* in, movie_definition_sub* m)
{
    const int base = in->get_position();
    const int first_offset = in->read_u16();
    int count = first_offset / 2;
    if (count > 1)
        count = 1 + bounded_count(in, count - 1, 2, "glyph offsets");
    array<int> offsets;
    offsets.resize(count);
    if (count > 0)
        offsets[0] = first_offset;
    for (int i = 1; i < count; ++i)
        offsets[i] = in->read_u16();
    m_glyphs.resize(count);
    // With shapes turned off the array keeps its size but holds nulls, because read_code_table
    // later takes the number of codes from it.
    if (m && m->get_create_font_shapes() != 0)
        return;
    for (int i = 0; i < count; ++i)
        read_glyph_shape(in, base + offsets[i], 2, m, i);
}

void font::read_define_font2(stream* in, int tag_code, movie_definition_sub* m)
{
    m_is_define_font3 = tag_code == DEFINE_FONT3;
    const bool has_layout = in->read_bool();
    m_is_shift_jis = in->read_bool();
    m_is_small_text = in->read_bool();
    m_is_ansi = in->read_bool();
    const bool wide_offsets = in->read_bool();
    m_has_wide_codes = in->read_bool();
    m_is_italic = in->read_bool();
    m_is_bold = in->read_bool();
    in->read_u8(); // language
    in->read_string_with_length(&m_name);

    const int offset_bytes = wide_offsets ? 4 : 2;
    int count = bounded_count(in, in->read_u16(), offset_bytes, "glyph offsets");
    // The glyph offsets and the code table offset are both measured from here, the first byte of
    // the offset table.
    const int base = in->get_position();
    // Offsets are unsigned and positions beyond the tag possible: 64 bits.
    array<uint32_t> offsets;
    offsets.resize(count);
    for (int i = 0; i < count; ++i)
        offsets[i] = wide_offsets ? uint32_t(in->read_u32()) : in->read_u16();
    const uint32_t code_table_offset = wide_offsets ? uint32_t(in->read_u32()) : in->read_u16();
    m_glyphs.resize(count);

    const int64_t code_table_position = int64_t(base) + code_table_offset;
    if (!m || m->get_create_font_shapes() == 0) {
        for (int i = 0; i < count; ++i)
            read_glyph_shape(in, int64_t(base) + offsets[i], 22, m, i);
        // Shapes that do not end at the code table leave the font without
        // codes and layout.
        if (in->get_position() != code_table_position)
            return;
    } else {
        // No shape was read to move the stream, so the code table is reached by its offset. One at
        // or past the tag's end leaves the font without codes and layout.
        if (code_table_position >= in->get_tag_end_position())
            return;
        in->set_position(int(code_table_position));
    }
    read_code_table(in);
    if (has_layout)
        read_layout(in);
}

void font::read_layout(stream* in)
{
    m_ascent = in->read_s16();
    m_descent = in->read_s16();
    m_leading = in->read_s16();
    const int count = bounded_count(in, m_glyphs.size(), 2, "advances");
    m_advance_table.resize(count);
    for (int i = 0; i < count; ++i)
        m_advance_table[i] = in->read_s16();
    // The bounds table: each RECT at least one byte.
    const int bounds = bounded_count(in, m_glyphs.size(), 1, "glyph bounds");
    for (int i = 0; i < bounds; ++i) {
        // The bounds are dropped; reading them only moves the stream on to the kerning pairs.
        rect r;
        r.read(in);
    }
    const int code_bytes = m_has_wide_codes ? 2 : 1;
    // A pair takes two codes and a 16-bit adjustment: 2 * 2 + 2 = 6 bytes with wide codes, 2 * 1 +
    // 2 = 4 with narrow ones.
    const int pairs = bounded_count(in, in->read_u16(), 2 * code_bytes + 2, "kerning pairs");
    for (int i = 0; i < pairs; ++i) {
        kerning_pair pair;
        pair.char0 = m_has_wide_codes ? in->read_u16() : in->read_u8();
        pair.char1 = m_has_wide_codes ? in->read_u16() : in->read_u8();
        const float adjustment = in->read_s16();
        if (!m_kerning_pairs)
            m_kerning_pairs = new kerning_table;
        m_kerning_pairs->set(pair, adjustment);
    }
}

// The table is made with its first code, so a font without codes keeps it null and get_glyph finds
// no embedded glyph.
void font::set_code(uint16_t code, int index)
{
    if (!m_code_table)
        m_code_table = new code_table;
    m_code_table->set(code, index);
}

void font::read_code_table(stream* in)
{
    const int count = bounded_count(in, m_glyphs.size(), m_has_wide_codes ? 2 : 1, "codes");
    for (int i = 0; i < count; ++i)
        set_code(m_has_wide_codes ? in->read_u16() : in->read_u8(), i);
}

// Needs the shapes tag read before it: the code table is as long as the glyph array, so an empty
// array yields no codes.
void font::read_font_info(stream* in, int tag_code)
{
    in->read_string_with_length(&m_name);
    const int flags = in->read_u8();
    m_is_small_text = (flags & 0x20) != 0;
    m_is_shift_jis = (flags & 0x10) != 0;
    m_is_ansi = (flags & 0x08) != 0;
    m_is_italic = (flags & 0x04) != 0;
    m_is_bold = (flags & 0x02) != 0;
    m_has_wide_codes = (flags & 0x01) != 0;
    if (tag_code == DEFINE_FONT_INFO2)
        in->read_u8(); // language
    read_code_table(in);
}

// Each glyph's record is a zone count, 4 bytes a zone and a byte of mask flags, so two zones take
// 1 + 2 * 4 + 1 = 10 bytes. The table gets its full size first: if the tag ends early, the
// remaining records stay without zones, yet has_fine_units already answers true.
void font::read_font_alignzones(stream* in, int)
{
    m_csm_table_hint = uint8_t(in->read_uint(2));
    in->read_uint(6);
    m_zone_table.resize(m_glyphs.size());
    for (int i = 0; i < m_zone_table.size(); ++i) {
        if (in->get_bytes_left() < 2) {
            log_error("font: align zones end at glyph %d of %d\n", i, m_zone_table.size());
            return;
        }
        zone_record& record = m_zone_table[i];
        const int zones = bounded_count(in, in->read_u8(), 4, "align zones");
        record.zone_data_list.resize(zones);
        for (int z = 0; z < zones; ++z) {
            record.zone_data_list[z].alignment_coordinate = in->read_float16();
            record.zone_data_list[z].range = in->read_float16();
        }
        const int flags = in->read_u8();
        record.zone_mask_y = (flags & 0x02) != 0;
        record.zone_mask_x = (flags & 0x01) != 0;
    }
}

bool font::get_glyph(glyph& g, uint16_t code, int size) const
{
    g.glyph_index = -1;
    g.advance = 512.0f;
    // Nothing of a glyph asked for before stays.
    g.image = nullptr;
    g.shape = nullptr;
    g.entity = nullptr;
    if (player_context* context = context_of(this)) {
        if (bitmap_glyph_provider* provider = context->get_bitmap_glyph_provider()) {
            g.kind = 0;
            bitmap_font_entity* entity = provider->get_font_entity(m_name, m_is_bold, m_is_italic);
            g.entity = entity;
            if (entity)
                g.image = entity->get_char_image(code, size, &g.bounds, &g.advance);
        }
        if (!g.image) {
            if (glyph_provider* provider = context->get_glyph_provider()) {
                g.kind = 0;
                g.image = provider->get_char_image(code, m_name, m_is_bold, m_is_italic, size, &g.bounds, &g.advance);
                g.entity = provider->get_face_entity(m_name, m_is_bold, m_is_italic);
            }
        }
    }
    if (!g.image) {
        int index = -1;
        if (!m_code_table || !m_code_table->get(code, &index))
            return false;
        g.glyph_index = index;
        // May be null although the code is known, when its shape was not read; the answer is still
        // true, with the advance.
        g.shape = get_glyph_by_index(index);
        if (index >= 0 && index < m_advance_table.size()) {
            // Stored advances are already in the font's own units, hence the return ahead of the
            // scaling below.
            g.advance = m_advance_table[index];
            return true;
        }
    }
    // Advances that get here are taken as 1024 units per em, and fine units are 20 times smaller:
    // the default 512 becomes 10240 of 20480, still half an em.
    if (has_fine_units())
        g.advance *= 20;
    return true;
}

shape_character_def* font::get_glyph_by_index(int index) const
{
    return index >= 0 && index < m_glyphs.size() ? m_glyphs[index].get_ptr() : nullptr;
}

float font::get_units_per_em() const
{
    player_context* context = context_of(this);
    if (!context)
        return 1;
    if (bitmap_glyph_provider* provider = context->get_bitmap_glyph_provider()) {
        if (provider->get_font_entity(m_name, m_is_bold, m_is_italic))
            return 1024;
    }
    if (glyph_provider* provider = context->get_glyph_provider()) {
        face_entity* face = provider->get_face_entity(m_name, m_is_bold, m_is_italic);
        if (face && face->get_face())
            return float(face->get_face()->units_per_EM);
    }
    return 1;
}

float font::get_height() const
{
    player_context* context = context_of(this);
    if (!context)
        return 0;
    if (bitmap_glyph_provider* provider = context->get_bitmap_glyph_provider()) {
        if (bitmap_font_entity* entity = provider->get_font_entity(m_name, m_is_bold, m_is_italic))
            return entity->get_height() * 20;
    }
    if (glyph_provider* provider = context->get_glyph_provider()) {
        face_entity* face = provider->get_face_entity(m_name, m_is_bold, m_is_italic);
        // FreeType's descender is negative below the baseline, so subtracting it adds the depth:
        // 1900 and -500 give 2400.
        if (face && face->get_face())
            return float(face->get_face()->ascender - face->get_face()->descender);
    }
    return 0;
}

float font::get_kerning_adjustment(int code1, int code2) const
{
    float adjustment = 0;
    if (m_kerning_pairs)
        m_kerning_pairs->get(kerning_pair{ uint16_t(code1), uint16_t(code2) }, &adjustment);
    return adjustment;
}

// The code and kerning tables must not be copied by pointer, since each font deletes its own. No
// align zones come along either, so a new font filled this way has fine units only through
// m_is_define_font3.
void font::copy_from(const font* other)
{
    m_name = other->m_name;
    m_is_small_text = other->m_is_small_text;
    m_is_shift_jis = other->m_is_shift_jis;
    m_is_ansi = other->m_is_ansi;
    m_is_italic = other->m_is_italic;
    m_is_bold = other->m_is_bold;
    m_has_wide_codes = other->m_has_wide_codes;
    // The layout values come in the other font's units.
    m_is_define_font3 = other->m_is_define_font3;
    m_csm_table_hint = other->m_csm_table_hint;
    m_ascent = other->m_ascent;
    m_descent = other->m_descent;
    m_leading = other->m_leading;
}

} // namespace swfplayer
