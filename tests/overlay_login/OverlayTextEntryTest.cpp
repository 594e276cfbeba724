// The text-entry screen and its controller: the length rule, the copy back
// into the caller's buffer, the buttons and keys that end it, and the
// control following the overlay to its other landscape side.
#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateEdit.h"
#include "NEW_STYLE_Game/OrvixViewController.h"
#include "NEW_STYLE_Game/OverlayHost.h"
#include "platform/views/TextField.h"
#include "packkit/SyntheticFont.h"
#include "platform/views/TextView.h"
#include "support/OverlayHarness.h"
#include "System/COrvixFont.h"
#include "System/COrvixASprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using orvix::OrvixState;
using orvix::OrvixStateEdit;
using orvix::OrvixViewController;
using testsupport::OverlayHarness;
using Ids = std::vector<int>;

// Tests the text editor at two levels. The controller tests build an OrvixViewController on a
// local buffer and call it directly; the TextEntryTest cases push an OrvixStateEdit on an opened
// overlay, type into whichever control is the first responder, and tap or run frames to end it.
// The paint tests record the drawing calls of one frame and work back from them to sprite frames
// and characters. First responder, orientation and host are reached through static or free
// functions, so a test that changes the orientation or the host has to put it back.
constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int EDIT = OrvixState::STATE_EDIT;

class TextEntryTest : public ::testing::Test
{
protected:
    // The buffer starts as "old", so the results show whether the control began with the caller's
    // text ("oldbob_1") and whether Back left it alone.
    void SetUp() override
    {
        overlay.Open();
        std::strcpy(buffer, "old");
    }
    // The orientation is set through a free function and outlives the fixture. Without this reset
    // the test that turns the overlay would leave its side to the tests after it.
    void TearDown() override { orvix::ovqSetOrientation(0); }

    // The screen is handed to the overlay as a raw pointer and is not deleted here, so use the
    // returned reference only while the screen is on the stack.
    OrvixStateEdit& Push(bool isView = false, unsigned maxLength = 15)
    {
        auto* edit = new OrvixStateEdit(&overlay.overlay(), "Name", buffer, false, maxLength, isView);
        overlay.overlay().PushOrvixState(edit);
        return *edit;
    }
    // With no control being edited this records a failure and returns an idle static field, so the
    // test runs on to its other checks and does not dereference null.
    static platform::TextInput& Typing()
    {
        platform::TextInput* input = platform::TextInput::firstResponder();
        EXPECT_NE(input, nullptr) << "no control is being edited";
        static platform::TextField s_none;
        return input ? *input : s_none;
    }

    OverlayHarness overlay;
    // Larger than the longest limit the fixture's tests pass (20), which leaves room for the
    // terminator.
    char buffer[128] = {};
};

TEST(TextEntryControllerTest, EditsWithinTheLengthCountingTheReplacedBytes)
{
    // The limit of 16 counts bytes without the terminator, hence 17 here.
    char text[17] = {};
    OrvixViewController controller(nullptr, text, 16, false, false, 280, 240);
    controller.myInit();
    platform::TextField& field = *controller.textField();
    const std::string full(16, 'a');
    // The rule is old size minus replaced bytes plus typed bytes, at most 16. In a full field,
    // replacing 3 bytes by 4 gives 16 - 3 + 4 = 17 and is refused; a two-byte character over one
    // byte also gives 17.
    const struct
    {
        const char* name;
        std::string before;
        size_t location, length;
        std::string typed;
        bool allowed;
    } cases[] = {
        { "20 bytes into an empty field", "", 0, 0, std::string(20, 'x'), false },
        { "16 bytes into an empty field", "", 0, 0, std::string(16, 'x'), true },
        { "a byte into a full field", full, 16, 0, "x", false },
        { "a selection replaced by as many", full, 2, 3, "xyz", true },
        { "a selection replaced by one more", full, 2, 3, "wxyz", false },
        { "a two-byte character over one byte", full, 0, 1, "\xc3\xa9", false },
        { "a deletion from a full field", full, 15, 1, "", true },
    };
    for (const auto& c : cases) {
        // Resets the field for each case, so an edit accepted earlier cannot change the next
        // result.
        field.setText(c.before);
        EXPECT_EQ(field.replaceText(c.location, c.length, c.typed.c_str()), c.allowed) << c.name;
        EXPECT_EQ(field.text().size() <= 16, true) << c.name;
    }
}

TEST(TextEntryControllerTest, ACopyCutInsideACharacterKeepsWholeCharacters)
{
    char text[17] = {};
    OrvixViewController controller(nullptr, text, 16, true, false, 320, 240);
    controller.myInit();
    // These are 17 bytes against a limit of 16. A plain cut would keep the first byte of the last
    // character alone, so the copy has to stop at 15.
    controller.textView()->setText(std::string(15, 'a') + "\xc3\xa9");
    controller.clickOK();
    EXPECT_EQ(std::string(text), std::string(15, 'a'));
    controller.textView()->setText("d\xc3\xa9j\xc3\xa0 vu");
    controller.clickOK();
    EXPECT_STREQ(text, "d\xc3\xa9j\xc3\xa0 vu");
    EXPECT_TRUE(controller.textView()->acceptsUtf8());
}

TEST_F(TextEntryTest, OkCopiesTheTextAndPops)
{
    Push();
    // The stack is listed from the bottom up, so the editor is last.
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, EDIT }));
    Typing().insertText("bob_1");
    overlay.Tap(430, 100);
    EXPECT_STREQ(buffer, "oldbob_1");
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });
    EXPECT_EQ(platform::TextInput::firstResponder(), nullptr) << "the control left with the screen";
}

// The window the overlay's controls join.
struct RecordingHost : orvix::OverlayHost
{
    // Registers itself for its own lifetime and clears the host when it goes. Declare it before
    // any controller, so that the controllers are destroyed first and still find it when they take
    // their controls out.
    RecordingHost() { orvix::OVQSetHost(this); }
    ~RecordingHost() override { orvix::OVQSetHost(nullptr); }
    int statusBarOrientation() const override { return orientation; }
    void setStatusBarOrientation(int o) override { orientation = o; }
    void setUserInteractionEnabled(bool) override { }
    void addToWindow(platform::ViewControl&) override { ++inWindow; }
    void removeFromWindow(platform::ViewControl&) override { --inWindow; }
    int orientation = 0;
    // Joins minus leaves: a control that is never removed leaves it above zero, a double removal
    // takes it below.
    int inWindow = 0;
};

TEST(TextEntryControllerTest, TheControlsLeaveTheWindowWithTheController)
{
    RecordingHost host;
    char text[16] = {};
    {
        // The inner block destroys this controller while the host is still registered. The
        // orientation is checked before myInit because the constructor is what sets it.
        OrvixViewController view(nullptr, text, 15, true, false, 320, 240);
        EXPECT_EQ(host.orientation, orvix::OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
        view.myInit();
        EXPECT_EQ(host.inWindow, 2) << "the view and its container";
    }
    EXPECT_EQ(host.inWindow, 0);
    OrvixViewController field(nullptr, text, 15, false, true, 280, 240);
    field.myInit();
    EXPECT_TRUE(field.textField()->isSecure());
    // Takes the control out before the controller dies, after which control() is null. The
    // controller's destructor still runs later, at the end of the test.
    field.endInput();
    EXPECT_EQ(host.inWindow, 0);
    EXPECT_EQ(field.control(), nullptr);
}

TEST_F(TextEntryTest, BackLeavesTheBuffer)
{
    Push();
    // The control now holds text the buffer must not get: the copy belongs to OK and Return, not
    // to Back.
    Typing().insertText("new");
    overlay.Tap(30, 100);
    EXPECT_STREQ(buffer, "old");
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });
}

TEST_F(TextEntryTest, ReturnEndsAOneLineFieldOnly)
{
    Push(false);
    Typing().insertText("x");
    Typing().returnKey();
    overlay.Frame();
    EXPECT_STREQ(buffer, "oldx");
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });

    // The buffer still holds "oldx" from the first half. In a multi-line view Return is ordinary
    // input, so the text becomes "oldx\ny" and the screen stays until OK is tapped.
    Push(true, 20);
    Typing().returnKey();
    Typing().insertText("y");
    overlay.Frame();
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, EDIT }));
    EXPECT_EQ(Typing().text(), "oldx\ny");
    overlay.Tap(430, 100);
    EXPECT_STREQ(buffer, "oldx\ny");
}

TEST_F(TextEntryTest, ATurnPlacesTheControlOnTheOtherSideStillEditing)
{
    OrvixStateEdit& edit = Push();
    // The test keeps this reference across the turn, so it relies on the same control being moved
    // and not rebuilt. The old frame is copied because the field's own frame changes.
    platform::TextField& field = *edit.Controller().textField();
    const platform::ViewFrame left = field.frame();
    const float leftTurn = field.transform().b;
    orvix::ovqSetOrientation(1);
    overlay.Frame();
    EXPECT_FALSE(field.frame() == left);
    EXPECT_EQ(field.frame().centreX(), 123.0f);
    EXPECT_EQ(field.frame().centreY(), 240.0f);
    EXPECT_EQ(field.transform().b, -leftTurn);
    EXPECT_TRUE(field.isFirstResponder());
    EXPECT_EQ(field.frame().width, 280.0f);
}

TEST(TextEntryPaintTest, AMessageEditorDrawsTheScreenBeneathDimmed)
{
    OverlayHarness::Options options;
    options.recordDrawing = true;
    OverlayHarness recorded(options);
    char buffer[128] = "hi";
    recorded.Open();
    auto& below = recorded.Push("below", 8);
    recorded.overlay().PushOrvixState(new OrvixStateEdit(&recorded.overlay(), buffer, &below));
    // Drops what opening and pushing drew, so the checks below see a single frame.
    recorded.Recording().clear();
    recorded.Frame();
    EXPECT_EQ(below.paints, 1);
    const std::vector<int> frames = recorded.FramesDrawn();
    ASSERT_GE(frames.size(), 3u);
    // Only the tail is pinned, because the screens beneath draw before the editor and may add
    // frames of their own.
    EXPECT_EQ(std::vector<int>(frames.end() - 3, frames.end()), (std::vector<int>{ 0, 8, 10 }));
    // The veil: frame 0 of the menu sprite, the last drawn, tinted.
    const orvix::COrvixImage* menu = recorded.overlay().GetASprite(0)->GetImage();
    const auto regions = recorded.Recording().Regions();
    // Searched from the back: frame 0 of the same sprite may also be drawn earlier by a screen
    // beneath, and the veil is the last one.
    const auto veil = std::find_if(regions.rbegin(), regions.rend(), [menu](const auto& region) {
        return region.image == menu &&
            testsupport::OverlayPlaceholderPacks::FrameOfRegion(region.srcX, region.srcY) == 0;
    });
    ASSERT_NE(veil, regions.rend());
    EXPECT_TRUE(veil->tint);
    EXPECT_EQ(veil->colour, 0x80000000u);
    EXPECT_TRUE(platform::TextInput::firstResponder() != nullptr);
    EXPECT_EQ(recorded.State(), (Ids{ LOGIN, 8, EDIT }));
}

// The character whose synthetic glyph lies at that place of the atlas.
char CharacterOfCell(int x, int y)
{
    // CellX(1) is where the second column starts, so it equals one cell's width; CellY(32) is the
    // start of the second row, so one cell's height. The integer divisions drop any offset inside
    // a cell. For example, row 2, column 2 is glyph 66, and 32 + 66 = 98 is 'b'.
    const int cellWidth = packkit::SyntheticFont::CellX(1);
    const int cellHeight = packkit::SyntheticFont::CellY(32);
    return char(32 + y / cellHeight * 32 + x / cellWidth);
}

// The field's text as the screen draws it (the synthetic font's glyph i is
// the character 32 + i): a name as typed, a password masked, a message
// view's lines, each in the control's box on the overlay's screen.
TEST(TextEntryPaintTest, TheScreenShowsTheControlWithTheTextBeingTyped)
{
    // The buffer starts as "hi", so the password case has four characters and shows four stars.
    // The message expects "hithere" because a space adds no glyph to the recorded calls.
    const struct
    {
        const char* name;
        bool isPassword, isView;
        const char* typed;
        std::string shown;
    } cases[] = {
        { "a name", false, false, "bob", "hibob" },
        { "a password", true, false, "pw", "****" },
        { "a message", false, true, " there", "hithere" },
    };
    for (const auto& c : cases) {
        OverlayHarness::Options options;
        options.recordDrawing = true;
        OverlayHarness recorded(options);
        char buffer[128] = "hi";
        recorded.Open();
        auto* edit = new OrvixStateEdit(&recorded.overlay(), "Name", buffer, c.isPassword, 60, c.isView);
        recorded.overlay().PushOrvixState(edit);
        platform::TextInput::firstResponder()->insertText(c.typed);
        recorded.Recording().clear();
        recorded.Frame();
        const orvix::_TouchRect box = edit->Controller().overlayRect();
        const orvix::COrvixImage* glyphs = recorded.overlay().GetFont(3)->GetSprite()->GetImage();
        bool filled = false;
        std::string shown;
        // Collects two separate facts from the frame: whether a rectangle with exactly the
        // control's box was filled, and which glyphs of that font's image were drawn inside the
        // box. Text elsewhere on the screen is left out, and the characters are joined in drawing
        // order, so a wrong order fails too.
        for (const auto& call : recorded.Recording().calls) {
            filled |= call.kind == testsupport::RecordingOverlayGraphics::RECT && call.x == box.x && call.y == box.y &&
                call.w == box.width && call.h == box.height;
            if (call.kind == testsupport::RecordingOverlayGraphics::REGION && call.image == glyphs &&
                box.Contain(call.x, call.y))
                shown += CharacterOfCell(call.srcX, call.srcY);
        }
        EXPECT_TRUE(filled) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

} // namespace
