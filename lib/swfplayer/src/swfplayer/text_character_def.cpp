/*
 * Reads a static text tag into runs of glyphs and draws them. The loader creates the definition,
 * has it read the body and then adds it under its id, even when the read stopped early. Display
 * and mesh preparation pass the same matrix, runs and movie to the shared glyph record functions.
 */
#include "swfplayer/text_character_def.h"

#include "swfplayer/character.h"
#include "swfplayer/display_glyph_records.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

const int DEFINE_TEXT2 = 33;

enum record_flags
{
    HAS_X = 1,
    HAS_Y = 2,
    HAS_COLOR = 4,
    HAS_FONT = 8
};

} // namespace

text_character_def::text_character_def(player* owner, movie_definition_sub* m) : character_def(owner), m_movie(m) { }

void text_character_def::read(stream* in, int tag_type, movie_definition_sub* m)
{
    m_movie = m;
    m_bounds.read(in);
    m_matrix.read(in);
    const int index_bits = in->read_u8();
    const int advance_bits = in->read_u8();
    if (index_bits > 32 || advance_bits > 32) {
        log_error("define_text: %d index bits and %d advance bits are more than 32\n", index_bits, advance_bits);
        return;
    }
    // One style serves the whole loop: font, color and height carry over to later runs until a
    // flag replaces them, while the offsets are set anew for each run.
    text_glyph_record style;
    for (;;) {
        const int flags = in->read_u8();
        if (flags == 0)
            break;
        if (flags & HAS_FONT)
            style.font_id = in->read_u16();
        if (flags & HAS_COLOR) {
            if (tag_type == DEFINE_TEXT2)
                style.color.read_rgba(in);
            else
                style.color.read_rgb(in);
        }
        style.has_x_offset = (flags & HAS_X) != 0;
        style.x_offset = style.has_x_offset ? in->read_s16() : 0;
        style.has_y_offset = (flags & HAS_Y) != 0;
        style.y_offset = style.has_y_offset ? in->read_s16() : 0;
        // The height shares the font's flag but comes after the color and the offsets in the
        // stream, so the two reads must stay apart.
        if (flags & HAS_FONT)
            style.text_height = in->read_u16();
        const int count = in->read_u8();
        // A run without glyphs ends the text, as a zero flag byte does.
        if (count == 0)
            break;
        // Bits are rounded up to whole bytes: 10 glyphs of 5 + 7 bits need (120 + 7) / 8 = 15
        // bytes. Tested before the run is stored, so a truncated run leaves no record.
        if (in->get_bytes_left() < (count * (index_bits + advance_bits) + 7) / 8) {
            log_error("define_text: a run of %d glyphs runs past the end of its tag\n", count);
            break;
        }
        m_text_glyph_records.push_back(style);
        text_glyph_record& record = m_text_glyph_records.back();
        record.glyphs.resize(count);
        for (glyph& g : record.glyphs) {
            g.glyph_index = in->read_uint(index_bits);
            g.advance = float(in->read_sint(advance_bits));
        }
    }
}

void text_character_def::display(character* instance)
{
    if (!instance->is_visible())
        return;
    display_glyph_records(m_matrix, instance, m_text_glyph_records, m_movie, nullptr, 0, 0, 0);
}

void text_character_def::prepare_meshes(character* instance)
{
    prepare_glyph_records(m_matrix, instance, m_text_glyph_records, m_movie);
}

void text_character_def::csm_textsetting(stream* in, int)
{
    m_csm.read(in);
}

void define_text_loader(stream* in, int tag_type, movie_definition_sub* m)
{
    const int id = in->read_u16();
    text_character_def* text = new text_character_def(m->get_player(), m);
    text->read(in, tag_type, m);
    m->add_character(id, text);
}

} // namespace swfplayer
