// The native text controls: what they keep of typed text, the delegate's
// say over every edit, and the window's one first responder.
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts what the control reports and answers its questions: Return is always accepted, and an
// edit goes through only while allow is set.
struct RefusingDelegate : platform::TextFieldDelegate
{
    bool textFieldShouldReturn(platform::TextField&) override { return ++returns, true; }
    void textFieldDidBeginEditing(platform::TextField&) override { ++begins; }
    void textFieldDidEndEditing(platform::TextField&) override { ++ends; }
    bool textFieldShouldChange(platform::TextField&, size_t location, size_t length,
                               const std::string& replacement) override
    {
        // Written as offset+length:replacement in bytes, so deleting two bytes at offset 2 is
        // "2+2:".
        asked = std::to_string(location) + "+" + std::to_string(length) + ":" + replacement;
        return allow;
    }
    bool allow = true;
    std::string asked;
    int returns = 0, begins = 0, ends = 0;
};

// Without UTF-8 both bytes of an accented letter go, as does the control character. A newline
// stays only in the multi-line view. Broken sequences are dropped without the letters after them:
// a lone \xc3 before y goes, y stays.
TEST(TextInput, KeepsAsciiOrWholeUtf8Characters)
{
    const struct
    {
        bool utf8;
        bool multiLine;
        std::string typed;
        std::string kept;
    } cases[] = {
        { false, false, "s3cret\x01\xc3\xa9!", "s3cret!" },
        { true, false, "d\xc3\xa9j\xc3\xa0\x01\n", "d\xc3\xa9j\xc3\xa0" },
        { true, true, "a\nb\xe2\x82\xac", "a\nb\xe2\x82\xac" },
        { true, false, "x\xc3y\xe2\x82z\xed\xa0\x80\xf0\x9f\x98\x80", "xyz\xf0\x9f\x98\x80" }, // cut, surrogate
        { true, false, "\xc0\xaf\xff", "" }, // overlong and invalid leads
    };
    for (const auto& c : cases) {
        platform::TextField field;
        platform::TextView view;
        // The cast gives both branches the common base; the two control types do not convert to
        // each other.
        platform::TextInput& input = c.multiLine ? static_cast<platform::TextInput&>(view) : field;
        input.setAcceptsUtf8(c.utf8);
        input.insertText(c.typed.c_str());
        EXPECT_EQ(input.text(), c.kept) << c.typed;
    }
}

TEST(TextInput, EveryUserEditAsksTheDelegateAndStaysWithinTheLimit)
{
    platform::TextField field;
    RefusingDelegate delegate;
    field.setDelegate(&delegate);
    field.setAcceptsUtf8(true);
    field.setText("ab\xc3\xa9");
    // The text is four bytes, and the last character takes two, so one backspace asks to remove
    // bytes 2 and 3 together.
    field.deleteBackward();
    EXPECT_EQ(delegate.asked, "2+2:");
    EXPECT_EQ(field.text(), "ab");
    delegate.allow = false;
    // The delegate is asked, refuses, and the text stays as it was.
    field.insertText("cd");
    EXPECT_EQ(delegate.asked, "2+0:cd");
    EXPECT_EQ(field.text(), "ab");
    delegate.allow = true;
    // A length past the end is cut to what is there: from offset 1 only "b" is replaced.
    EXPECT_TRUE(field.replaceText(1, 99, "XY"));
    EXPECT_EQ(field.text(), "aXY");
    field.insertText(std::string(300, 'z').c_str());
    EXPECT_EQ(field.text().size(), platform::TextInput::MAX_LENGTH);
    field.setAcceptsUtf8(false);
    field.setText("ab");
    field.deleteBackward();
    EXPECT_EQ(field.text(), "a");
    field.setAcceptsUtf8(true);
    // The two-byte character would make 256 bytes; half of it is not kept either.
    field.setText(std::string(254, 'a') + "\xc3\xa9");
    EXPECT_EQ(field.text().size(), 254u) << "a character that does not fit is left out whole";
}

TEST(TextInput, OneFirstResponderForTheWindow)
{
    RefusingDelegate delegate;
    platform::TextField field;
    field.setDelegate(&delegate);
    EXPECT_FALSE(field.becomeFirstResponder()) << "not in the view";
    field.addToView();
    EXPECT_TRUE(field.becomeFirstResponder());
    {
        platform::TextView view;
        view.addToView();
        // Taking over ends the field's editing, which its delegate hears once.
        EXPECT_TRUE(view.becomeFirstResponder());
        EXPECT_EQ(delegate.ends, 1);
        EXPECT_FALSE(field.isFirstResponder());
        EXPECT_EQ(platform::TextInput::firstResponder(), &view);
        // Return types a newline in the multi-line view, while in the field below it only asks the
        // delegate and leaves the text alone.
        view.returnKey();
        EXPECT_EQ(view.text(), "\n");
    }
    EXPECT_EQ(platform::TextInput::firstResponder(), nullptr) << "a control that goes stops being edited";
    field.becomeFirstResponder();
    field.becomeFirstResponder();
    EXPECT_EQ(delegate.begins, 2) << "editing began once more, not twice";
    field.returnKey();
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_EQ(field.text(), "");
    field.resignFirstResponder();
    EXPECT_EQ(delegate.ends, 2);
}

} // namespace
