// Text controls in the view tree: a tap starts editing, a field may empty
// itself as editing begins, and a text view's delegate hears editing end.
#include "platform/views/TextEntryView.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"
#include "platform/views/Window.h"
#include "support/WindowTap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::TextEntryView;
using testsupport::tap;

// One object serves both delegate interfaces, so what the field and the text view report lands in
// a single log and their order can be compared. "begin:" carries the field's text at the moment of
// the call, which shows that the field was emptied before its delegate heard of the editing.
struct Heard : platform::TextFieldDelegate, platform::TextViewDelegate
{
    bool textFieldShouldReturn(platform::TextField&) override { return true; }
    void textFieldDidBeginEditing(platform::TextField& field) override { log.push_back("begin:" + field.text()); }
    void textFieldDidEndEditing(platform::TextField&) override { log.push_back("end"); }
    void textViewDidBeginEditing(platform::TextView&) override { log.push_back("view begin"); }
    void textViewDidEndEditing(platform::TextView&) override { log.push_back("view end"); }
    bool textViewShouldChange(platform::TextView&, size_t, size_t, const std::string&) override { return true; }
    std::vector<std::string> log;
};

TEST(TextEntryView, ATapStartsEditingUnlessTheViewTakesNoTouches)
{
    platform::Window window;
    window.makeKey();
    Heard heard;
    auto field = std::make_unique<platform::TextField>();
    field->setDelegate(&heard);
    field->setText("Your name");
    field->setClearsOnBeginEditing(true);
    // Taken before the move below: the entry view receives the pointer, but the field stays at the
    // same address, so the reference holds and can be compared at the end.
    platform::TextField& input = *field;
    auto& view = window.addSubview(std::make_unique<TextEntryView>(platform::ViewFrame{ 10, 10, 100, 20 },
                                                                   std::move(field), platform::TextStyle()));
    auto text = std::make_unique<platform::TextView>();
    text->setDelegate(&heard);
    platform::TextView& note = *text;
    auto& noteView = window.addSubview(std::make_unique<TextEntryView>(platform::ViewFrame{ 10, 40, 100, 60 },
                                                                       std::move(text), platform::TextStyle()));

    // With touches off, a tap at (50, 50) still falls inside the note's frame, 10 to 110 by 40 to
    // 100, yet must not start editing.
    noteView.setUserInteractionEnabled(false);
    tap(window, 50, 50);
    EXPECT_FALSE(note.isFirstResponder());
    tap(window, 50, 20);
    EXPECT_TRUE(input.isFirstResponder());
    EXPECT_EQ(input.text(), "");
    noteView.setUserInteractionEnabled(true);
    // The field is still being edited, so this tap takes first responder from it: its "end" has to
    // come before "view begin".
    tap(window, 50, 50);
    EXPECT_TRUE(note.isFirstResponder());
    note.resignFirstResponder();
    EXPECT_EQ(heard.log, (std::vector<std::string>{ "begin:", "end", "view begin", "view end" }));
    EXPECT_EQ(&view.input(), &input);
}

} // namespace
