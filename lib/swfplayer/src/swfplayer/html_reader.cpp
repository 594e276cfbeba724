/*
 * Turns a field's HTML into styled text runs and pictures in one pass. Text between tags goes to
 * the field in the format on top of a stack; opening tags push changed copies of that format and
 * closing tags pop them. The field's own format lies at the bottom and stays there until the parse
 * ends, so there is a top to read throughout. Tags without a branch of their own are skipped,
 * while the text around them is kept.
 */
#include "swfplayer/html_reader.h"

#include "swfplayer/font.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace swfplayer {

namespace {

// atoi without its undefined overflow: the nearest int limit instead.
int to_int(const char* text)
{
    // Text without a leading number gives 0, and so does empty text.
    const long value = strtol(text, nullptr, 10);
    return int(std::max<long>(INT_MIN, std::min<long>(INT_MAX, value)));
}

int clamp_twips(int64_t twips)
{
    // Callers compute in 64 bits, so a product of two ints cannot overflow before it is clamped.
    return int(edit_text_character::clamp_text_height(double(twips)));
}

// The tag's name: up to its first blank, else its first '/', else all of it.
tu_string tag_name(const tu_string& tag)
{
    // The blank is looked for first, so a slash inside an attribute value does not matter: "br/"
    // gives "br", and a tag with attributes gives the part before them.
    const char* text = tag.c_str();
    const char* end = strchr(text, ' ');
    if (!end)
        end = strchr(text, '/');
    return end ? tu_string(text, int(end - text)) : tag;
}

// Must name the same tags as the branches of open_tag that push: a missing name would leave its
// format on the stack, an extra one would pop another tag's format.
bool is_pushing_tag(const tu_string& name)
{
    return name == "font" || name == "b" || name == "i" || name == "u";
}

bool attribute(const hash<tu_stringi, tu_string, stringi_hash_functor>& table, const char* name, tu_string* value)
{
    return table.get(tu_stringi(name), value);
}

} // namespace

void html_reader::parse(edit_text_character* field)
{
    const tu_string& text = field->get_text();
    assert(field->get_font()); // format_text lays nothing out without one
    if (text.empty())
        return;
    m_field = field;
    edit_text_character::text_attributes own;
    own.font = field->get_font();
    own.size = int(field->get_text_height());
    own.color = field->get_color();
    m_formats.push_back(own);

    const char* at = text.c_str();
    while (*at) {
        if (*at != '<') {
            const char* next = strchr(at, '<');
            const int length = next ? int(next - at) : int(strlen(at));
            field->append_text(tu_string(at, length), m_formats.back(), true);
            if (!next)
                break;
            at = next;
            continue;
        }
        const char* close = strchr(at + 1, '>');
        if (!close)
            break; // the text ends inside a tag: the rest is dropped
        const tu_string tag(at + 1, int(close - at - 1));
        // The leading slash is stepped over first, since tag_name would stop at it and return an
        // empty name.
        if (tag[0] == '/')
            close_tag(tag_name(tu_string(tag.c_str() + 1)));
        else
            open_tag(tag);
        at = close + 1;
    }
    m_formats.resize(0);
}

// Finds tags the way parse does, but puts no line break between paragraphs: "<p>a</p><p>b</p>"
// gives "ab". Text from an unclosed tag on is dropped.
tu_string html_reader::plain_text(const tu_string& html)
{
    tu_string text;
    for (const char* at = html.c_str(); *at;) {
        if (*at != '<') {
            const char* next = strchr(at, '<');
            const int length = next ? int(next - at) : int(strlen(at));
            text += tu_string(at, length);
            at += length;
            continue;
        }
        const char* close = strchr(at + 1, '>');
        if (!close)
            break;
        at = close + 1;
    }
    return text;
}

void html_reader::open_tag(const tu_string& tag)
{
    attributes attrs;
    read_attributes(tag, &attrs);
    const tu_string name = tag_name(tag);
    if (name == "p") {
        if (m_paragraphs >= 1)
            m_field->append_text("\n", m_formats.back(), true);
        ++m_paragraphs;
    } else if (name == "font") {
        edit_text_character::text_attributes format = m_formats.back();
        tu_string value;
        // The face comes first because restyled_top starts again from the stack's top and would
        // discard a colour or size already set.
        if (attribute(attrs, "face", &value))
            format = restyled_top(&value, format.font->is_bold(), format.font->is_italic());
        if (attribute(attrs, "color", &value) && !value.empty())
            format.color = parse_color(value.c_str());
        if (attribute(attrs, "size", &value))
            format.size = parse_size(value.c_str(), format.size);
        // Pushed even when no attribute changed anything, so that the closing tag has its own
        // entry to pop.
        m_formats.push_back(format);
    } else if (name == "b" || name == "i") {
        const font* top = m_formats.back().font.get_ptr();
        // The styles add up: an i inside a b gives a font that is both bold and italic.
        m_formats.push_back(restyled_top(nullptr, top->is_bold() || name == "b", top->is_italic() || name == "i"));
    } else if (name == "u") {
        edit_text_character::text_attributes format = m_formats.back();
        format.underline = true;
        m_formats.push_back(format);
    } else if (name == "img") {
        // An absent size reads as empty, which is the picture's own.
        tu_string src, width, height;
        attribute(attrs, "src", &src);
        attribute(attrs, "width", &width);
        attribute(attrs, "height", &height);
        m_field->append_image(src, to_int(width.c_str()), to_int(height.c_str()));
    }
}

// Pops the top whatever tag pushed it: after "<b><i>" a closing b removes the italic format and
// leaves the bold one. A stray closing tag cannot remove the bottom format.
void html_reader::close_tag(const tu_string& name)
{
    // Only the kinds that pushed pop, so a closing p inside a font keeps it.
    if (is_pushing_tag(name) && m_formats.size() >= 2)
        m_formats.pop_back();
}

edit_text_character::text_attributes html_reader::restyled_top(const tu_string* face, bool bold, bool italic)
{
    edit_text_character::text_attributes format = m_formats.back();
    // The font is shared with the formats below, so it is copied before its name or style changes;
    // altering it in place would restyle them too. The caller does the pushing.
    font* copy = new font(m_field->get_player());
    copy->copy_from(format.font.get_ptr());
    if (face)
        copy->set_name(*face);
    copy->set_style(bold, italic);
    format.font = copy;
    return format;
}

void html_reader::read_attributes(const tu_string& tag, attributes* out)
{
    const char* text = tag.c_str();
    const char* from = text;
    while (const char* equals = strchr(from, '=')) {
        const char* name = equals;
        while (name > from && name[-1] != ' ')
            --name;
        const char* double_quote = strchr(equals, '"');
        const char* single_quote = strchr(equals, '\'');
        const char* open = !double_quote ? single_quote
            : !single_quote              ? double_quote
                                         : std::min(double_quote, single_quote);
        if (!open)
            return;
        // The value ends at the same kind of quote that opened it, so it may contain the other
        // kind.
        const char* close = strchr(open + 1, *open);
        if (!close)
            return;
        out->set(tu_stringi(tu_string(name, int(equals - name))), tu_string(open + 1, int(close - open - 1)));
        // Going on after the closing quote keeps an equals sign inside a value from being taken
        // for another attribute.
        from = close + 1;
    }
}

rgba html_reader::parse_color(const char* value)
{
    uint32_t n = 0;
    if (value[0] == '#') {
        const int digits = int(strlen(value + 1));
        // Digits are taken from the right, so a short value fills the low end: "#ff" is pure blue.
        // Other characters add nothing but keep their place, and digits beyond the last eight are
        // ignored, as a shift of 32 would be undefined.
        for (int i = 0; i < digits; ++i) {
            const int c = tolower(static_cast<unsigned char>(value[digits - i]));
            const int shift = 4 * i;
            if (shift >= 32)
                break;
            if (c >= '0' && c <= '9')
                n += uint32_t(c - '0') << shift;
            else if (c >= 'a' && c <= 'f')
                n += uint32_t(c - 'a' + 10) << shift;
        }
    } else {
        n = uint32_t(to_int(value));
    }
    return rgba(uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 255);
}

int html_reader::parse_size(const char* value, int current)
{
    // The percent test precedes the sign tests. From a current 240 twips, "150%" gives 360, "+2"
    // gives 280, "-2" gives 200 and "10" gives 200, before clamping.
    if (strchr(value, '%')) {
        const tu_string rest(value, std::max(0, int(strlen(value)) - 1));
        return clamp_twips(int64_t(to_int(rest.c_str())) * current / 100);
    }
    if (value[0] == '+')
        return clamp_twips(current + int64_t(to_int(value + 1)) * 20);
    if (value[0] == '-')
        return clamp_twips(current - int64_t(to_int(value + 1)) * 20);
    const int n = to_int(value);
    // Zero, a negative result or unreadable text keeps the current size.
    return n >= 1 ? clamp_twips(int64_t(n) * 20) : current;
}

} // namespace swfplayer
