#pragma once
// A one-line text entry over the game view. The desktop host types into the
// field that is first responder; the text is kept as ASCII.

#include "platform/ViewControl.h"

#include <string>

namespace platform {

class TextField;

class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldReturn(TextField& field) = 0;
    virtual void textFieldDidBeginEditing(TextField& field) = 0;
    virtual void textFieldDidEndEditing(TextField& field) = 0;
};

class TextField : public ViewControl
{
public:
    enum class Border
    {
        None,
        RoundedRect
    };
    enum class Keyboard
    {
        Default,
        Email
    };
    // The longest text a field takes.
    static constexpr size_t MAX_LENGTH = 255;

    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* delegate() const { return m_delegate; }

    void setBorder(Border border) { m_border = border; }
    Border border() const { return m_border; }
    void setKeyboard(Keyboard keyboard) { m_keyboard = keyboard; }
    Keyboard keyboard() const { return m_keyboard; }
    void setSecure(bool secure) { m_secure = secure; }
    bool isSecure() const { return m_secure; }
    void setFontSize(float size) { m_fontSize = size; }
    float fontSize() const { return m_fontSize; }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    // Typed text: printable ASCII is appended up to MAX_LENGTH; the rest is dropped.
    void insertText(const char* utf8);
    void deleteBackward();

    bool isFirstResponder() const { return m_firstResponder; }
    // Starts editing (the delegate hears of it); false when hidden or not in the view.
    bool becomeFirstResponder();
    // Ends editing when it was going on.
    void resignFirstResponder();

private:
    TextFieldDelegate* m_delegate = nullptr;
    Border m_border = Border::None;
    Keyboard m_keyboard = Keyboard::Default;
    bool m_secure = false;
    float m_fontSize = 0.0f;
    std::string m_text;
    bool m_firstResponder = false;
};

} // namespace platform
