#pragma once
// The shared definition of a text field: what a DefineEditText (37) tag says
// (box, flags, font, size, colour, layout, bound variable, initial text), or
// what a script asks for when it makes a field at run time. Instances copy
// the format values and keep a reference; the script members border,
// multiline, wordWrap and type write into it, so they change every field
// made from the same tag.

#include "base/tu_string.h"
#include "swfplayer/character_def.h"
#include "swfplayer/csm_text_settings.h"
#include "swfplayer/rect.h"
#include "swfplayer/rgba.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class font;
class movie_definition_sub;
class stream;

class edit_text_character_def : public character_def
{
public:
    enum align
    {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 1,
        ALIGN_CENTER = 2,
        ALIGN_JUSTIFY = 3
    };

    // The tag form; read() fills it.
    edit_text_character_def(player* owner, movie_definition_sub* m);
    // The run-time form: a box of width x height pixels and a new font
    // named "Times New Roman".
    edit_text_character_def(player* owner, int width, int height);
    ~edit_text_character_def() override;

    // The tag's body after the character id.
    void read(stream* in, int tag_type, movie_definition_sub* m);
    void get_bound(rect* bound) override { *bound = bounds; }
    // Resolves the font by id on first use (logged when the movie has none)
    // and makes an edit_text_character.
    character* create_character_instance(character* parent, int id) override;
    void csm_textsetting(stream* in, int tag_type) override;

    movie_definition_sub* get_movie() const { return m_movie; }
    float get_width() const { return bounds.m_x_max - bounds.m_x_min; }

    // The field's box in its own space, twips.
    rect bounds;
    tu_string variable_name;
    // Reported and settable; every field wraps at its width regardless.
    bool word_wrap = false;
    // False shifts a field's lines as one line is shifted.
    bool multiline = false;
    bool password = false; // kept; the text shows unmasked
    // True: a dynamic field, no focus or keys; false: an input field.
    bool readonly = false;
    bool auto_size = false; // kept
    bool no_select = false; // kept
    bool border = false;
    // Kept: the initial text is reduced by removeHTML instead.
    bool html = false;
    bool use_outlines = false; // kept
    // A SWF 9 field may name its font by class; kept.
    tu_string font_class;
    int font_id = -1;
    smart_ptr<swfplayer::font> font;
    float text_height = 240.0f;
    rgba color{ 0, 0, 0, 255 };
    // Bytes; 0 means no limit.
    int max_length = 0;
    int alignment = ALIGN_LEFT;
    float left_margin = 0;
    float right_margin = 0;
    // Added to the left margin on the first line and after each hard break.
    float indent = 0;
    float leading = 0;
    tu_string default_text;
    csm_text_settings csm;

private:
    movie_definition_sub* m_movie;
};

// Keeps only the content of the first closing tag: the bytes between it and
// the nearest '>' before it. Text without "</", or whose first "</" has no
// '>' before it, stays as it is.
tu_string removeHTML(const tu_string& text);

// DefineEditText: reads the id and the body and adds the field to the movie.
void define_edit_text_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace swfplayer
