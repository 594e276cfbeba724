#pragma once
// A multi-line text entry over the game view (see TextInput for the text
// and editing rules): the return key types a line break. Its container is a
// plain view control that places and turns it.

#include "platform/views/TextInput.h"

namespace platform {

class TextView;

class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewDidBeginEditing(TextView& view) = 0;
    virtual void textViewDidEndEditing(TextView& /*view*/) { }
    // Whether the user's edit may replace [location, location + length) of
    // the text with the replacement.
    virtual bool textViewShouldChange(TextView& view, size_t location, size_t length,
                                      const std::string& replacement) = 0;
};

class TextView : public TextInput
{
public:
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }
    TextViewDelegate* delegate() const { return m_delegate; }
    void setFontSize(float size) { m_fontSize = size; }
    float fontSize() const { return m_fontSize; }

    void returnKey() override { insertText("\n"); }

private:
    bool shouldChange(size_t location, size_t length, const std::string& replacement) override;
    void didBeginEditing() override;
    void didEndEditing() override;
    bool keepsLineBreaks() const override { return true; }

    TextViewDelegate* m_delegate = nullptr;
    float m_fontSize = 0.0f;
};

} // namespace platform
