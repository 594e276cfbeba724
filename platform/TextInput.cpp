/*
 * Edits a text of limited byte length, ASCII or UTF-8 by m_utf8, and tracks which input has the
 * focus. Typing and deleting both end in replaceText(), which filters the new text and asks
 * shouldChange() before touching the old; setText() filters but does not ask. The focus is one
 * pointer shared by all inputs, so taking it first makes the previous holder resign.
 */
#include "platform/TextInput.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

TextInput* s_firstResponder = nullptr;

// The length of the valid UTF-8 character at text (1 to 4), or 0.
size_t CharacterLength(const unsigned char* text, size_t left)
{
    const unsigned char lead = text[0];
    size_t length = 0;
    unsigned minimum = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (length > left)
        return 0;
    // The shift leaves the lead byte's payload bits: for E2 82 AC, length 3 gives the mask 0x0F,
    // and the code grows from 2 to 0x82 to 0x20AC.
    unsigned code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (text[i] & 0x3F);
    }
    // The minimum turns away overlong forms: E0 80 80 decodes to 0, below 0x800.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= minimum && code <= 0x10FFFF && !surrogate ? length : 0;
}

// The start of the last character of a text the control kept.
size_t LastCharacterStart(const std::string& text)
{
    // The text must not be empty, or size() - 1 would wrap. Continuation bytes look like 10xxxxxx,
    // so stepping back over them ends on the lead byte.
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

} // namespace

TextInput::~TextInput()
{
    if (s_firstResponder == this)
        s_firstResponder = nullptr;
}

TextInput* TextInput::firstResponder()
{
    return s_firstResponder;
}

std::string TextInput::Filter(const char* utf8, size_t room) const
{
    std::string kept;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    size_t left = std::strlen(reinterpret_cast<const char*>(p));
    while (left > 0) {
        const size_t length = m_utf8 ? CharacterLength(p, left) : 1;
        const bool printable = *p >= 0x20 && *p != 0x7F && (m_utf8 || *p < 0x80);
        const bool lineBreak = *p == '\n' && keepsLineBreaks();
        // An invalid byte is skipped alone, so reading resumes at the next valid character.
        const size_t step = length ? length : 1;
        if (length && (printable || lineBreak)) {
            // Stops at the first character that does not fit, so none is split and no shorter one
            // behind it slips in.
            if (kept.size() + length > room)
                break;
            kept.append(reinterpret_cast<const char*>(p), length);
        }
        p += step;
        left -= step;
    }
    return kept;
}

void TextInput::setText(const std::string& text)
{
    m_text = Filter(text.c_str(), MAX_LENGTH);
}

void TextInput::insertText(const char* utf8)
{
    replaceText(m_text.size(), 0, utf8);
}

bool TextInput::replaceText(size_t location, size_t length, const char* utf8)
{
    location = std::min(location, m_text.size());
    // On 5 bytes, location 3 with length 9 becomes length 2. The location is clamped first to keep
    // this subtraction from wrapping.
    length = std::min(length, m_text.size() - location);
    const std::string replacement = Filter(utf8, MAX_LENGTH - (m_text.size() - length));
    if ((replacement.empty() && length == 0) || !shouldChange(location, length, replacement))
        return false;
    m_text.replace(location, length, replacement);
    return true;
}

void TextInput::deleteBackward()
{
    if (m_text.empty())
        return;
    const size_t start = m_utf8 ? LastCharacterStart(m_text) : m_text.size() - 1;
    replaceText(start, m_text.size() - start, "");
}

bool TextInput::becomeFirstResponder()
{
    if (!isVisible())
        return false;
    if (s_firstResponder == this)
        return true;
    if (s_firstResponder)
        s_firstResponder->resignFirstResponder();
    s_firstResponder = this;
    didBeginEditing();
    return true;
}

void TextInput::resignFirstResponder()
{
    if (s_firstResponder != this)
        return;
    s_firstResponder = nullptr;
    didEndEditing();
}

} // namespace platform
