/*
 * Keeps a control's text and tracks which control is being edited. Typing, pasting and deleting
 * meet in replaceText, which clamps the range, filters the new bytes, asks shouldChange and only
 * then alters the text. One pointer shared by all controls names the first responder; it moves by
 * ending the old control's editing before the new one's begins.
 */
#include "platform/views/TextInput.h"

#include "platform/text/Utf8.h"

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

TextInput* s_firstResponder = nullptr;

// The length of the valid UTF-8 character at pos (1 to 4), or 0.
size_t CharacterLength(std::string_view text, size_t pos)
{
    size_t next = pos;
    const char32_t code = nextCodePoint(text, next);
    // A malformed sequence reads as U+FFFD one byte long.
    return code == 0xFFFD && next == pos + 1 ? 0 : next - pos;
}

// The start of the last character of a text the control kept.
size_t LastCharacterStart(const std::string& text)
{
    // The text must not be empty, or size() - 1 wraps; deleteBackward checks that first. Bytes of
    // the form 10xxxxxx continue a character: for the bytes 61 C3 A9, start steps from 2 back to
    // 1.
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

} // namespace

TextInput::~TextInput()
{
    // Otherwise firstResponder() would return a destroyed control. didEndEditing is not called
    // here, as the derived part is already gone.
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
    const std::string_view text(utf8 ? utf8 : "");
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t length = m_utf8 ? CharacterLength(text, pos) : 1;
        const auto lead = static_cast<unsigned char>(text[pos]);
        const bool printable = lead >= 0x20 && lead != 0x7F && (m_utf8 || lead < 0x80);
        const bool lineBreak = lead == '\n' && keepsLineBreaks();
        if (length && (printable || lineBreak)) {
            // Stops rather than cutting a character: with 254 bytes kept and room for 255, a
            // two-byte character ends the text.
            if (kept.size() + length > room)
                break;
            kept.append(text, pos, length);
        }
        pos += length ? length : 1;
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
    length = std::min(length, m_text.size() - location);
    // The bytes about to be replaced count as free: replacing 10 of 250 bytes leaves room for 255
    // - 240 = 15.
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
    // Set before the call, so isFirstResponder() is already true when the delegate hears of it.
    s_firstResponder = this;
    didBeginEditing();
    return true;
}

void TextInput::resignFirstResponder()
{
    if (s_firstResponder != this)
        return;
    // Cleared first, so a resign from within didEndEditing returns at once.
    s_firstResponder = nullptr;
    didEndEditing();
}

} // namespace platform
