#pragma once
// What the native text controls over the game view share (the one-line
// TextField and the multi-line TextView): the text, editing by the desktop's
// keys, and the one first responder of the window, which the shell types
// into.
//
// Text is kept as printable ASCII unless the control accepts UTF-8; then
// whole valid UTF-8 characters are kept (control characters, and invalid or
// cut sequences, are dropped; a multi-line control keeps line breaks). The
// text never exceeds MAX_LENGTH bytes. Every edit the user makes (typing,
// pasting over a range, deleting) first asks the control's delegate, as the
// phone's controls do; setText does not.

#include "platform/views/ViewControl.h"

#include <cstddef>
#include <string>

namespace platform {

class TextInput : public ViewControl
{
public:
    static constexpr size_t MAX_LENGTH = 255;

    TextInput() = default;
    ~TextInput() override;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // The control being edited in the window, or null.
    static TextInput* firstResponder();

    void setAcceptsUtf8(bool accepts) { m_utf8 = accepts; }
    bool acceptsUtf8() const { return m_utf8; }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    // Typed or pasted text at the end.
    void insertText(const char* utf8);
    // Pasted text over the bytes [location, location + length) (a
    // selection; clamped to the text). False when nothing changed.
    bool replaceText(size_t location, size_t length, const char* utf8);
    // Deletes the last character.
    void deleteBackward();
    // The keyboard's return key.
    virtual void returnKey() = 0;

    bool isFirstResponder() const { return firstResponder() == this; }
    // Starts editing, ending the editing of any other control (the delegate
    // hears of it); false when hidden or not in the view.
    bool becomeFirstResponder();
    // Ends editing when it was going on.
    void resignFirstResponder();

protected:
    // The delegate's consent to replacing [location, location + length)
    // with the replacement; yes without a delegate.
    virtual bool shouldChange(size_t location, size_t length, const std::string& replacement) = 0;
    virtual void didBeginEditing() = 0;
    virtual void didEndEditing() = 0;
    virtual bool keepsLineBreaks() const { return false; }

private:
    // What of the text the control keeps, at most room bytes.
    std::string Filter(const char* utf8, size_t room) const;

    std::string m_text;
    bool m_utf8 = false;
};

} // namespace platform
