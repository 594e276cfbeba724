#pragma once
// A text field on the display list: one per placed DefineEditText character
// or per field a script makes. It lays its text out into glyph runs
// (format_text, whenever the text or a format changes) and draws them every
// frame with its border, background, text filters and caret. Scripts reach
// it through ten members, the binding to a variable named in its definition,
// focus and key editing (edit_text_character_script.cpp). The layout is in
// edit_text_character_layout.cpp (runs into glyph records, wrapping and
// alignment), the drawing in edit_text_character_display.cpp (box, filter
// passes and caret).
//
// The field owns its copies of colour, size, font, alignment, margins,
// indent and leading (TextFormat and script members change this field only);
// border, multiline, word wrap and type live in the shared definition. It
// keeps whether its text was set as HTML, so any later re-layout reads the
// tags again instead of showing them. Positions are twips in the field's
// space, whose origin the layout starts from; only the width of the
// definition's box enters the layout. The edit position counts characters.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/character.h"
#include "swfplayer/edit_text_character_def.h"
#include "swfplayer/rect.h"
#include "swfplayer/rgba.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/text_glyph_record.h"

namespace swfplayer {

class as_textformat;
class font;

class edit_text_character : public character
{
public:
    // The format of one run handed to append_text.
    struct text_attributes
    {
        smart_ptr<swfplayer::font> font;
        int size = 0; // twips
        rgba color;
        bool underline = false;
    };

    // Copies the format values of def, then sets the definition's initial
    // text and publishes it to the bound variable (an existing variable wins).
    edit_text_character(player* owner, character* parent, edit_text_character_def* def, int id);
    ~edit_text_character() override;

    bool is(int class_code) const override { return class_code == EDIT_TEXT_CHARACTER || character::is(class_code); }

    // Script interface, binding and editing (edit_text_character_script.cpp).
    const char* to_string() override;
    bool get_member(const tu_stringi& name, as_value* result) override;
    bool set_member(const tu_stringi& name, const as_value& value) override;
    bool on_event(const event_id& id) override;
    // Reads the bound variable back: a changed variable shows one frame later.
    void advance(float delta_seconds) override;
    // Sets and lays out the text; the same text again costs nothing. Texts
    // longer than the definition's max_length are cut at a character edge.
    void set_text(const tu_string& text, bool html);
    // set_text, then writes the text to the bound variable.
    void set_text_value(const tu_string& text, bool html);
    // Applies a TextFormat's members to the whole field.
    void reset_format(as_textformat* format);

    // Layout (edit_text_character_layout.cpp).
    // Lays the whole text out again, as HTML or plain.
    void format_text(bool html);
    // Lays the text out again as it was last set, after the fonts it names
    // changed.
    void reformat() { format_text(m_html); }
    // Lays one run out after what is laid out already.
    void append_text(const tu_string& text, const text_attributes& attrs, bool html);
    // Lays out an exported bitmap, or a texture of the host's loader, as
    // one glyph; a size below 1 takes the picture's own.
    void append_image(const tu_string& src, int width, int height);

    // Drawing (edit_text_character_display.cpp).
    void display() override;
    // Every embedded glyph of the field's font at its size, so that a text
    // set later (a score, a title) tessellates nothing on its first display.
    void prepare_meshes() override;
    void show_cursor();
    character* get_topmost_mouse_entity(float x, float y) override;
    bool hit_test(float x, float y) override { return get_topmost_mouse_entity(x, y) != nullptr; }
    bool can_handle_mouse_event() override { return !m_def->readonly; }
    character_def* get_character_def() override { return m_def.get_ptr(); }

    edit_text_character_def* get_def() const { return m_def.get_ptr(); }
    const tu_string& get_text() const { return m_text; }
    bool is_html() const { return m_html; }
    array<text_glyph_record>& get_records() { return m_text_glyph_records; }
    const rect& get_text_bounding_box() const { return m_text_bounding_box; }
    bool has_focus() const { return m_has_focus; }
    int get_cursor() const { return m_cursor; }
    float get_x_cursor() const { return m_x_cursor; }
    float get_y_cursor() const { return m_y_cursor; }
    // Sizes beyond what a DefineEditText can say (NaN too) are kept to 0 to
    // 65535 twips.
    static constexpr double MAX_TEXT_HEIGHT = 65535;
    static float clamp_text_height(double twips);

    // How many times the text was laid out.
    int get_layout_count() const { return m_layout_count; }

    swfplayer::font* get_font() const { return m_font.get_ptr(); }
    void set_font(swfplayer::font* f) { m_font = f; }
    const rgba& get_color() const { return m_color; }
    float get_text_height() const { return m_text_height; }
    int get_alignment() const { return m_alignment; }
    float get_left_margin() const { return m_left_margin; }
    float get_right_margin() const { return m_right_margin; }
    float get_indent() const { return m_indent; }
    float get_leading() const { return m_leading; }
    const rgba& get_background_color() const { return m_background_color; }

private:
    // Layout steps.
    struct line_state;
    void reset_layout();
    void raise_line_to(float baseline, text_glyph_record* style);
    void align_line(float width);
    void wrap(line_state& line);
    void end_line(line_state& line, float pen_x, float pen_y);
    void grow_text_box(float x, float y);
    void close_record(line_state& line);
    // An emptied glyph list goes to the spare lists, and a spare list, when
    // there is one, replaces an empty one: laying the text out again reuses
    // the storage of the last layout.
    void keep_glyph_storage(array<glyph>* glyphs);
    void take_glyph_storage(array<glyph>* glyphs);
    bool find_glyph(const swfplayer::font* f, glyph& g, uint16_t code, int size) const;
    float line_start_x() const;

    // Script steps.
    bool find_binding(as_object** target, tu_string* variable);
    bool get_text_member(int id, as_value* result);
    bool set_text_member(int id, const as_value& value);
    void on_key(int key);
    // Event 20 or 21 on an input field.
    void set_focus(bool focus);
    void call_handler(const char* name);

    smart_ptr<edit_text_character_def> m_def;
    array<text_glyph_record> m_text_glyph_records;
    array<array<glyph>> m_spare_glyphs;
    rect m_text_bounding_box;
    tu_string m_text;
    bool m_html = false;
    bool m_has_focus = false;
    // Characters before the edit position.
    int m_cursor = 0;
    float m_x_cursor = 0;
    float m_y_cursor = 0;
    // Where the next run starts: past the line's start, and the line's top.
    float m_x_continue = 0;
    float m_y_line_top = 0;
    int m_line_first_record = 0;
    // The last break opportunity of the current line: the record its run
    // gets and its glyph index there (-1: none).
    int m_break_record = 0;
    int m_break_glyph = -1;
    int m_layout_count = 0;

    rgba m_color;
    float m_text_height;
    smart_ptr<swfplayer::font> m_font;
    int m_alignment;
    float m_left_margin;
    float m_right_margin;
    float m_indent;
    float m_leading;
    rgba m_background_color{ 255, 255, 255, 255 };
};

} // namespace swfplayer
