#pragma once
// Lays a text field's HTML text out: one pass over the text with a stack of
// run formats, each stretch of plain text handed to the field's append_text
// with the format on top. It knows p, font (face, color, size), b, i, u and
// img (src, width, height), lower-case only; anything else between '<' and
// '>' is skipped. Closing tags of font, b, i and u pop their format; other
// closing tags change nothing. Tags of any length are read whole.

#include "base/array.h"
#include "base/hash.h"
#include "base/tu_string.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_stringi.h"
#include "swfplayer/edit_text_character.h"

namespace swfplayer {

class html_reader
{
public:
    void parse(edit_text_character* field);
    // The characters parse lays out, read the same way: the text between
    // tags, none of a tag the text ends inside.
    static tu_string plain_text(const tu_string& html);

    // An HTML colour value: "#rrggbb" in hex (any other byte counts as a
    // zero digit), else a decimal number; alpha 255.
    static rgba parse_color(const char* value);
    // An HTML size value against the current size (twips): "n%" of it,
    // "+n" or "-n" pixels more or less, or n pixels (n of 1 or more); kept
    // within what a text field's tag can say (0 to 65535 twips).
    static int parse_size(const char* value, int current);

private:
    typedef hash<tu_stringi, tu_string, stringi_hash_functor> attributes;

    void open_tag(const tu_string& tag);
    void close_tag(const tu_string& tag);
    static void read_attributes(const tu_string& tag, attributes* out);
    // A copy of the top format whose font is a new copy of the top font.
    edit_text_character::text_attributes restyled_top(const tu_string* face, bool bold, bool italic);

    edit_text_character* m_field = nullptr;
    array<edit_text_character::text_attributes> m_formats;
    int m_paragraphs = 0;
};

} // namespace swfplayer
