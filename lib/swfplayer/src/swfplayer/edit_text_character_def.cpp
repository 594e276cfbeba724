/*
 * Reads a text field's definition from its tag, or builds one for a script, and makes field
 * instances from it. The loader creates the definition, fills it with read and registers it by id.
 * The font is looked up only when the first instance is made, and is then shared through the
 * definition.
 */
#include "swfplayer/edit_text_character_def.h"

#include "swfplayer/edit_text_character.h"
#include "swfplayer/font.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

#include <cstring>

namespace swfplayer {

edit_text_character_def::edit_text_character_def(player* owner, movie_definition_sub* m)
    : character_def(owner), m_movie(m)
{
}

edit_text_character_def::edit_text_character_def(player* owner, int width, int height)
    : character_def(owner), font(new swfplayer::font(owner)), m_movie(nullptr)
{
    // Pixels become twips, 20 to the pixel: a width of 100 gives 2000.
    bounds.m_x_max = width * 20.0f;
    bounds.m_y_max = height * 20.0f;
    font->set_name("Times New Roman");
}

edit_text_character_def::~edit_text_character_def() = default;

void edit_text_character_def::read(stream* in, int, movie_definition_sub* m)
{
    m_movie = m;
    bounds.read(in);
    in->align();
    // Sixteen flag bits in fixed order; even an unused one must be read, or the later flags would
    // shift.
    const bool has_text = in->read_bool();
    word_wrap = in->read_bool();
    multiline = in->read_bool();
    password = in->read_bool();
    readonly = in->read_bool();
    const bool has_color = in->read_bool();
    const bool has_max_length = in->read_bool();
    const bool has_font = in->read_bool();
    const bool has_font_class = in->read_bool();
    auto_size = in->read_bool();
    const bool has_layout = in->read_bool();
    no_select = in->read_bool();
    border = in->read_bool();
    in->read_bool(); // was static
    html = in->read_bool();
    use_outlines = in->read_bool();

    if (has_font)
        font_id = in->read_u16();
    // The class name sits between the id and the height.
    if (has_font_class)
        in->read_string(&font_class);
    // Without either font flag the stream holds no height, and the default of 240 stays.
    if (has_font || has_font_class)
        text_height = in->read_u16();
    if (has_color)
        color.read_rgba(in);
    if (has_max_length)
        max_length = in->read_u16();
    if (has_layout) {
        alignment = in->read_u8();
        left_margin = in->read_u16();
        right_margin = in->read_u16();
        indent = in->read_s16();
        leading = in->read_s16();
    }
    in->read_string(&variable_name);
    if (has_text) {
        in->read_string(&default_text);
        default_text = removeHTML(default_text);
    }
}

character* edit_text_character_def::create_character_instance(character* parent, int id)
{
    // A failed lookup leaves font null, so the next instance tries and logs again.
    if (!font && m_movie) {
        font = m_movie->get_font(font_id);
        if (!font)
            log_error("error: text style with undefined font; font_id = %d\n", font_id);
    }
    player* owner = get_player();
    return owner ? new edit_text_character(owner, parent, this, id) : nullptr;
}

void edit_text_character_def::csm_textsetting(stream* in, int)
{
    csm.read(in);
}

tu_string removeHTML(const tu_string& text)
{
    const char* start = text.c_str();
    const char* close = strstr(start, "</");
    if (!close)
        return text;
    // Walks back from the first closing tag to the nearest '>'. For a bold Hi inside a paragraph,
    // it stops just before the H and Hi is returned.
    const char* open = close;
    while (open > start && open[-1] != '>')
        --open;
    if (open == start)
        return text;
    return tu_string(open, int(close - open));
}

void define_edit_text_loader(stream* in, int tag_type, movie_definition_sub* m)
{
    const int id = in->read_u16();
    edit_text_character_def* def = new edit_text_character_def(m->get_player(), m);
    def->read(in, tag_type, m);
    m->add_character(id, def);
}

} // namespace swfplayer
