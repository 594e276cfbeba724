#pragma once
// A one-line text entry over the game view (see TextInput for the text and
// editing rules). The return key asks the delegate.

#include "platform/views/TextInput.h"

namespace platform {

class TextField;

class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldReturn(TextField& field) = 0;
    virtual void textFieldDidBeginEditing(TextField& field) = 0;
    virtual void textFieldDidEndEditing(TextField& field) = 0;
    // Whether the user's edit may replace [location, location + length) of
    // the text with the replacement; yes unless a delegate says otherwise.
    virtual bool textFieldShouldChange(TextField& /*field*/, size_t /*location*/, size_t /*length*/,
                                       const std::string& /*replacement*/)
    {
        return true;
    }
};

class TextField : public TextInput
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
        Email,
        Ascii
    };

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
    // Whether the text is emptied as editing begins (before the delegate hears of it).
    void setClearsOnBeginEditing(bool clears) { m_clearsOnBeginEditing = clears; }
    bool clearsOnBeginEditing() const { return m_clearsOnBeginEditing; }

    void returnKey() override;

private:
    bool shouldChange(size_t location, size_t length, const std::string& replacement) override;
    void didBeginEditing() override;
    void didEndEditing() override;

    TextFieldDelegate* m_delegate = nullptr;
    Border m_border = Border::None;
    Keyboard m_keyboard = Keyboard::Default;
    bool m_secure = false;
    float m_fontSize = 0.0f;
    bool m_clearsOnBeginEditing = false;
};

} // namespace platform
