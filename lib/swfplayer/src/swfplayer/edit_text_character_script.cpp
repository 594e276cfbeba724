// What a text field does for scripts and the player around it: its text
// (plain or HTML), the binding to the variable its definition names, the ten
// text members, focus with onSetFocus and onKillFocus, key editing of input
// fields by character, and TextFormat.

#include "swfplayer/edit_text_character.h"

#include "base/finite.h"
#include "base/utf8.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_value.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/call_method.h"
#include "swfplayer/event_id.h"
#include "swfplayer/font.h"
#include "swfplayer/root.h"
#include "swfplayer/standard_member.h"
#include "swfplayer/swfplayer_as_classes/as_textformat.h"

#include <algorithm>
#include <cstring>

namespace swfplayer {

namespace {

enum key_code
{
    KEY_BACKSPACE = 8,
    KEY_PGDN = 33,
    KEY_PGUP = 34,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_DELETE = 46
};

// How many bytes of text a field of that maximum length keeps: at most
// max_length, cut at a character's start (0: all).
int kept_length(const tu_string& text, int max_length)
{
    if (max_length <= 0 || text.length() <= max_length)
        return text.length();
    const char* start = text.c_str();
    const char* at = start;
    const char* end = start;
    while (decode_next_unicode_character(&at) != 0 && at - start <= max_length)
        end = at;
    return int(end - start);
}

// Whether held is the first length bytes of text.
bool holds(const tu_string& held, const tu_string& text, int length)
{
    return held.length() == length && memcmp(held.c_str(), text.c_str(), size_t(length)) == 0;
}

// The text without the character at index (of length characters).
tu_string without_character(const tu_string& text, int index, int length)
{
    tu_string out = text.utf8_substring(0, index);
    out += text.utf8_substring(index + 1, length);
    return out;
}

// A TextFormat member that says something: undefined and null (what an
// unset member of a made format holds) leave the field's value alone.
bool format_member(as_object* format, const char* name, as_value* value)
{
    return format->get_member(name, value) && !value->is_undefined() && !(value->is_object() && !value->to_object());
}

int rgb_of(const rgba& c)
{
    return c.m_r * 65536 + c.m_g * 256 + c.m_b;
}

rgba rgb_from(const as_value& value)
{
    const int n = value.to_int();
    return rgba(uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 255);
}

} // namespace

// Text and binding

void edit_text_character::set_text(const tu_string& text, bool html)
{
    const int length = kept_length(text, m_def->max_length);
    if (holds(m_text, text, length) && html == m_html)
        return;
    m_text.assign(text.c_str(), length);
    m_html = html;
    format_text(html);
}

void edit_text_character::set_text_value(const tu_string& text, bool html)
{
    set_text(text, html);
    as_object* target = nullptr;
    tu_string variable;
    if (find_binding(&target, &variable))
        target->set_member(variable, as_value(text));
}

const char* edit_text_character::to_string()
{
    as_object* target = nullptr;
    tu_string variable;
    as_value value;
    if (find_binding(&target, &variable) && target->get_member(variable, &value) && value.to_object() != this) {
        // Compared as the field would hold it, so a long text lays out once.
        const tu_string& text = value.to_tu_string();
        if (!holds(m_text, text, kept_length(text, m_def->max_length)))
            set_text(text, m_html);
    }
    return m_text.c_str();
}

void edit_text_character::advance(float)
{
    to_string();
}

bool edit_text_character::find_binding(as_object** target, tu_string* variable)
{
    const tu_string& name = m_def->variable_name;
    character* parent = get_parent();
    if (name.empty() || !parent)
        return false;
    tu_string path;
    if (as_environment::parse_path(name, &path, variable)) {
        *target = parent->find_target(as_value(path));
    } else {
        *target = parent;
        *variable = name;
    }
    return *target != nullptr;
}

// Members

bool edit_text_character::get_member(const tu_stringi& name, as_value* result)
{
    if (get_text_member(get_standard_member(name), result))
        return true;
    if (get_builtin(BUILTIN_TEXTFIELD_METHOD, name, result))
        return true;
    return character::get_member(name, result);
}

bool edit_text_character::set_member(const tu_stringi& name, const as_value& value)
{
    // The text members live in the field, never as ordinary members, so
    // reading one always gives the field's state; a write still runs the
    // watch and the property setter of its name. A property that a script
    // binds under such a name (addProperty) is its own, stored as a member.
    const int id = get_standard_member(name);
    const bool binds_property = value.is_property() && !value.get_property_target();
    as_value old_value;
    if (binds_property || !get_text_member(id, &old_value))
        return character::set_member(name, value);
    as_value to_store;
    if (hook_write(name, value, &old_value, &to_store))
        set_text_member(id, to_store);
    return true;
}

bool edit_text_character::get_text_member(int id, as_value* result)
{
    switch (id) {
    case M_TEXT:
    case M_HTMLTEXT:
        result->set_tu_string(m_text);
        return true;
    case M_TEXTWIDTH:
        result->set_double((m_text_bounding_box.m_x_max - m_text_bounding_box.m_x_min) / 20.0);
        return true;
    case M_TEXTHEIGHT:
        result->set_double((m_text_bounding_box.m_y_max - m_text_bounding_box.m_y_min) / 20.0);
        return true;
    case M_TEXTCOLOR:
        result->set_double(rgb_of(m_color));
        return true;
    case M_BORDER:
        result->set_bool(m_def->border);
        return true;
    case M_MULTILINE:
        result->set_bool(m_def->multiline);
        return true;
    case M_WORDWRAP:
        result->set_bool(m_def->word_wrap);
        return true;
    case M_TYPE:
        result->set_string(m_def->readonly ? "dynamic" : "input");
        return true;
    case M_BACKGROUNDCOLOR:
        result->set_double(rgb_of(m_background_color));
        return true;
    default:
        return false;
    }
}

bool edit_text_character::set_text_member(int id, const as_value& value)
{
    switch (id) {
    case M_TEXT:
    case M_HTMLTEXT:
        set_text_value(value.to_tu_string(), id == M_HTMLTEXT);
        return true;
    case M_TEXTWIDTH:
    case M_TEXTHEIGHT:
        return true; // read only
    case M_TEXTCOLOR:
        m_color = rgb_from(value);
        break;
    case M_BORDER:
        m_def->border = value.to_bool();
        break;
    case M_MULTILINE:
        m_def->multiline = value.to_bool();
        break;
    case M_WORDWRAP:
        m_def->word_wrap = value.to_bool();
        break;
    case M_TYPE:
        if (value.to_tu_stringi() == "input")
            m_def->readonly = false;
        else if (value.to_tu_stringi() == "dynamic")
            m_def->readonly = true;
        return true;
    case M_BACKGROUNDCOLOR:
        m_background_color = rgb_from(value);
        break;
    default:
        return false;
    }
    reformat();
    return true;
}

// Focus and keys

bool edit_text_character::on_event(const event_id& id)
{
    if (m_def->readonly)
        return false;
    const smart_ptr<edit_text_character> hold(this);
    switch (id.get_id()) {
    case event_id::SETFOCUS:
        if (root* r = get_root())
            r->set_active_entity(this);
        set_focus(true);
        return true;
    case event_id::KILLFOCUS:
        set_focus(false);
        return true;
    case event_id::KEY_PRESS:
        on_key(id.get_key_code());
        return false;
    default:
        return false;
    }
}

void edit_text_character::set_focus(bool focus)
{
    if (focus == m_has_focus)
        return;
    call_handler(focus ? "onSetFocus" : "onKillFocus");
    m_has_focus = focus;
    if (root* r = get_root()) {
        if (focus)
            r->get_keypress_listeners().add(this);
        else
            r->get_keypress_listeners().remove(this);
    }
    if (focus)
        m_cursor = m_text.utf8_length();
    reformat();
}

void edit_text_character::call_handler(const char* name)
{
    as_value handler;
    player* owner = get_player();
    if (!owner || !get_member(name, &handler))
        return;
    as_environment env(owner);
    env.push(as_value());
    swfplayer::call_method(handler, &env, as_value(this), 1, env.get_top_index());
}

void edit_text_character::on_key(int key)
{
    const int length = m_text.utf8_length();
    m_cursor = std::min(std::max(m_cursor, 0), length);
    switch (key) {
    case KEY_BACKSPACE:
        if (m_cursor >= 1) {
            --m_cursor;
            set_text_value(without_character(m_text, m_cursor, length), m_html);
        }
        return;
    case KEY_DELETE:
        if (m_cursor < length)
            set_text_value(without_character(m_text, m_cursor, length), m_html);
        return;
    case KEY_LEFT:
        m_cursor = std::max(0, m_cursor - 1);
        break;
    case KEY_RIGHT:
        m_cursor = std::min(length, m_cursor + 1);
        break;
    case KEY_PGDN:
    case KEY_END:
    case KEY_DOWN:
        m_cursor = length;
        break;
    case KEY_PGUP:
    case KEY_HOME:
    case KEY_UP:
        m_cursor = 0;
        break;
    default: {
        // Any other key is typed: its code as a character (13 breaks the line).
        tu_string typed = m_text.utf8_substring(0, m_cursor);
        typed.append_wide_char(unsigned(key));
        typed += m_text.utf8_substring(m_cursor, length);
        ++m_cursor;
        set_text_value(typed, m_html);
        return;
    }
    }
    reformat();
}

// TextFormat

void edit_text_character::reset_format(as_textformat* format)
{
    as_value value;
    if (format_member(format, "leftMargin", &value))
        m_left_margin = finite_float(value.to_number() * 20);
    if (format_member(format, "indent", &value))
        m_indent = finite_float(value.to_number() * 20);
    if (format_member(format, "rightMargin", &value))
        m_right_margin = finite_float(value.to_number() * 20);
    if (format_member(format, "leading", &value))
        m_leading = finite_float(value.to_number() * 20);
    if (format_member(format, "color", &value))
        m_color = rgb_from(value);
    if (format_member(format, "size", &value))
        m_text_height = clamp_text_height(value.to_number() * 20);
    if (format_member(format, "align", &value)) {
        const tu_string& align = value.to_tu_string();
        if (align == "left")
            m_alignment = edit_text_character_def::ALIGN_LEFT;
        else if (align == "center")
            m_alignment = edit_text_character_def::ALIGN_CENTER;
        else if (align == "right")
            m_alignment = edit_text_character_def::ALIGN_RIGHT;
        else if (align == "justify")
            m_alignment = edit_text_character_def::ALIGN_JUSTIFY;
    }

    // A changed name or style swaps the font: the movie's font exported
    // under the name (restyled in place, as every text using it sees), or
    // a new one.
    const font* current = m_font.get_ptr();
    const tu_string old_name = current ? current->get_name() : tu_string();
    const bool old_bold = current && current->is_bold();
    const bool old_italic = current && current->is_italic();
    tu_string name = old_name;
    bool bold = old_bold;
    bool italic = old_italic;
    if (format_member(format, "font", &value))
        name = value.to_tu_string();
    if (format_member(format, "bold", &value))
        bold = value.to_bool();
    if (format_member(format, "italic", &value))
        italic = value.to_bool();
    if (name != old_name || bold != old_bold || italic != old_italic) {
        character_def* exported = find_exported_resource(name);
        font* f = exported && exported->is(FONT) ? static_cast<font*>(exported) : nullptr;
        if (!f) {
            // Keeps the metrics the text was laid out by.
            f = new font(get_player());
            if (current)
                f->copy_from(current);
        }
        m_font = f;
        f->set_style(bold, italic);
        f->set_name(name);
    }
    reformat();
}

} // namespace swfplayer
