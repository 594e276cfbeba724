// Touch menus, their buttons and the message box, drawn through the
// overlay's fonts and sprites on the recording 2D layer.

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/OrvixEvent.h"
#include "packkit/SyntheticFont.h"
#include "support/OverlayHarness.h"
#include "support/RecordingOrvixObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using orvix::_event;
using orvix::OrvixMenu;
using Events = std::vector<std::string>;
using Frames = std::vector<int>;

// The buttons leave a gap between x 60 and 100. In the tests below 20, 20 lies on A, 110, 20 on B,
// and both 5, 5 and 300, 200 on neither.
constexpr orvix::_TouchRect kA{ 10, 10, 50, 30 };
constexpr orvix::_TouchRect kB{ 100, 10, 50, 30 };

_event Event(int type, int x, int y)
{
    _event event{};
    // Kept in step with the type, so the menu gets a consistent event whichever of the two it
    // reads.
    event.bTouchBegan = type == _event::TOUCH_BEGAN;
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
}

// A menu driven as a screen drives it: each frame its Update, then the
// frame's event.
class OverlayMenuTest : public ::testing::Test
{
protected:
    OverlayMenuTest()
    {
        menu.AddMenuItem(&observer, 7, "A", kA);
        menu.AddMenuItem(&observer, 8, "B", kB);
    }

    // Runs the events a frame each and answers on which frames (from 1) a
    // click arrived, as "<id>@<frame>".
    Events Run(const std::vector<_event>& frames) { return Run(menu, frames); }
    Events Run(OrvixMenu& driven, const std::vector<_event>& frames)
    {
        Events clicks;
        for (size_t i = 0; i < frames.size(); ++i) {
            observer.events.clear();
            // Update runs before the event, so a press given on frame 1 is first counted by the
            // Update of frame 2. Turning the two round would shift the expected frames below.
            driven.Update();
            driven.HandleEvent(frames[i]);
            // Cuts the id from a line such as "OnMenuItemClicked 7" and appends the frame counted
            // from 1, so a click at index 7 becomes "7@8".
            for (const std::string& event : observer.events)
                clicks.push_back(event.substr(event.find(' ') + 1) + "@" + std::to_string(i + 1));
        }
        return clicks;
    }

    // Declared before the menu and so destroyed after it: the buttons keep reporting to this
    // observer as long as they exist.
    testsupport::RecordingOrvixObserver observer;
    OrvixMenu menu{ 0, 0 };
};

std::vector<_event> Idle(int frames)
{
    return std::vector<_event>(size_t(frames), Event(_event::TOUCH_NONE, 0, 0));
}

std::vector<_event> Join(std::vector<_event> a, const std::vector<_event>& b)
{
    // The first list comes in by value, so it can be extended without changing the caller's copy.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(OverlayMenuTest, ClicksFireWhenTheirPressHasShownForSixFrames)
{
    // A tap begun on frame 1 clicks on frame 8, even when it is lifted on frame 2. Sliding to B on
    // frame 2 does not put the click off: it also comes on frame 8, now from B. A press held past
    // the wait clicks on the frame of its release, here frame 11.
    const struct
    {
        const char* name;
        std::vector<_event> frames;
        Events clicks;
    } cases[] = {
        { "a tap released on frame 2 fires when the counter reaches 6",
          Join({ Event(1, 20, 20), Event(2, 20, 20) }, Idle(8)),
          { "7@8" } },
        { "a press held for ten frames fires at its release",
          Join(Join({ Event(1, 20, 20) }, std::vector<_event>(9, Event(3, 20, 20))), { Event(2, 20, 20) }),
          { "7@11" } },
        { "sliding onto a second button fires the second",
          Join({ Event(1, 20, 20), Event(3, 110, 20), Event(2, 110, 20) }, Idle(8)),
          { "8@8" } },
        { "a finger that slid off fires nothing",
          Join({ Event(1, 20, 20), Event(3, 300, 200), Event(2, 300, 200) }, Idle(8)),
          {} },
        { "a press outside every button fires nothing", Join({ Event(1, 5, 5), Event(2, 5, 5) }, Idle(8)), {} },
    };
    for (const auto& c : cases) {
        // A new menu for each case, so that no highlight or running counter carries over from the
        // one before.
        OrvixMenu fresh(0, 0);
        fresh.AddMenuItem(&observer, 7, "A", kA);
        fresh.AddMenuItem(&observer, 8, "B", kB);
        EXPECT_EQ(Run(fresh, c.frames), c.clicks) << c.name;
    }
}

TEST_F(OverlayMenuTest, TheMenuSaysWhatItTookAndWhenItFired)
{
    EXPECT_FALSE(menu.Update()) << "idle";
    EXPECT_TRUE(menu.HandleEvent(Event(1, 20, 20)));
    EXPECT_FALSE(menu.Update()) << "the finger is down";
    EXPECT_TRUE(menu.HandleEvent(Event(2, 20, 20))) << "a quick release inside waits, taken";
    // Collects what seven Updates answer after the release. The sixth fires and the seventh is
    // false again, so one tap gives one click.
    std::vector<bool> fired;
    for (int frame = 0; frame < 7; ++frame)
        fired.push_back(menu.Update());
    EXPECT_EQ(fired, (std::vector<bool>{ false, false, false, false, false, true, false }));
    EXPECT_FALSE(menu.HandleEvent(Event(2, 20, 20))) << "a release with nothing pressed";

    // The long press takes the other path: seven Updates while held never fire, and the release
    // itself sends the click, without waiting for another Update.
    observer.events.clear();
    EXPECT_TRUE(menu.HandleEvent(Event(1, 20, 20)));
    for (int frame = 0; frame < 7; ++frame)
        EXPECT_FALSE(menu.Update()) << "held";
    EXPECT_TRUE(menu.HandleEvent(Event(2, 20, 20))) << "a long press fires at its release, taken";
    EXPECT_EQ(observer.events.size(), 1u);
}

TEST_F(OverlayMenuTest, DisabledAndHiddenButtonsNeverLightUp)
{
    orvix::OrvixMenuItem* a = menu.GetItemById(7);
    orvix::OrvixMenuItem* b = menu.GetItemById(8);
    a->SetEnable(false);
    b->SetVisible(false);
    // Has to come after the hiding: enabling is ignored while the button is hidden, so the order
    // of the two calls matters.
    b->SetEnable(true);
    EXPECT_FALSE(b->IsEnable()) << "enabling a hidden button does nothing";
    EXPECT_FALSE(menu.HandleEvent(Event(1, 20, 20)));
    EXPECT_FALSE(menu.HandleEvent(Event(3, 110, 20)));
    EXPECT_FALSE(a->IsHighlighted());
    EXPECT_FALSE(b->IsHighlighted());
    EXPECT_EQ(Run(Join({ Event(2, 20, 20) }, Idle(8))), Events{});

    // Showing the button again also makes it usable; no further SetEnable call is needed.
    b->SetVisible(true);
    EXPECT_TRUE(b->IsEnable());
    EXPECT_TRUE(menu.HandleEvent(Event(1, 110, 20)));
    EXPECT_TRUE(b->IsHighlighted());
}

TEST_F(OverlayMenuTest, OverlappingButtonsGiveTheLastAndTheOffsetsPlaceThem)
{
    OrvixMenu offset(100, 50);
    offset.AddMenuItem(&observer, 1, nullptr, { 0, 0, 40, 40 });
    offset.AddMenuItem(&observer, 2, nullptr, { 20, 20, 40, 40 });
    // The menu's offsets are added as the button is stored: 100 + 20 = 120 and, below, 50 + 20 =
    // 70.
    EXPECT_EQ(offset.GetItem(1)->GetRect().x, 120);
    EXPECT_EQ(offset.GetItem(1)->GetRect().y, 70);
    EXPECT_FALSE(offset.HandleEvent(Event(1, 30, 30))) << "where the first lay before the offsets";
    // The point 130, 80 lies in both areas, the first from 100, 50 to 140, 90 and the second from
    // 120, 70 to 160, 110. The button added later takes the press.
    EXPECT_EQ(Run(offset, Join({ Event(1, 130, 80), Event(2, 130, 80) }, Idle(8))), Events{ "2@8" });
    EXPECT_EQ(offset.GetItemById(3), nullptr);
}

TEST_F(OverlayMenuTest, AMenuHoldsNineButtons)
{
    // With the two from the fixture this makes ten attempts. The menu keeps the ids 7, 8, 2, 3, 4,
    // 5, 6, 7, 8 and drops the last, id 9. Ids may repeat, and a search by id then gives the
    // lowest index.
    for (int id = 2; id <= 9; ++id)
        menu.AddMenuItem(&observer, id, nullptr, kA);
    EXPECT_EQ(menu.GetItemCount(), 9);
    EXPECT_EQ(menu.GetItem(8)->GetId(), 8);
    EXPECT_EQ(menu.GetItem(9), nullptr);
    EXPECT_EQ(menu.GetItem(-1), nullptr);
    EXPECT_EQ(menu.GetItemById(8), menu.GetItem(1)) << "the first of an id";
    menu.RemoveAll();
    EXPECT_EQ(menu.GetItemCount(), 0);
    EXPECT_EQ(menu.GetItem(0), nullptr);
}

TEST_F(OverlayMenuTest, ButtonsKeepTheirOwnCopiesAndDefaults)
{
    std::string title = "Title";
    orvix::OrvixMenuItem item(&observer, 3, { 0, 0, 60, 20 }, title.c_str());
    // Changes the caller's buffer after the button was built; the title must not follow, so
    // callers may pass temporary text.
    title[0] = 'X';
    EXPECT_STREQ(item.GetTitle(), "Title");
    // Null leaves the present title alone, so it cannot be used to remove one. A button built with
    // null has no title at all.
    item.SetTitle(nullptr);
    EXPECT_STREQ(item.GetTitle(), "Title");
    item.SetTitle("New");
    EXPECT_STREQ(item.GetTitle(), "New");
    EXPECT_EQ(orvix::OrvixMenuItem(&observer, 4, kA, nullptr).GetTitle(), nullptr);
    item.OnClicked();
    EXPECT_EQ(observer.events, Events{ "OnMenuItemClicked 3" });
}

// Drawing, through the overlay's own fonts (the synthetic font, glyph i
// (3 + i mod 5) x 10) and numbered sprite frames.
class OverlayMenuDrawingTest : public OverlayMenuTest
{
protected:
    // Opening the overlay draws through the recording layer, so the record is emptied before a
    // test looks at it.
    OverlayMenuDrawingTest() : overlay(Options())
    {
        orvix = &overlay.Open();
        overlay.Recording().clear();
    }
    // Static, because it is called to build the overlay member while the fixture is still under
    // construction.
    static testsupport::OverlayHarness::Options Options()
    {
        testsupport::OverlayHarness::Options options;
        options.recordDrawing = true;
        return options;
    }
    // The glyph regions drawn (their y), in order.
    std::vector<int> GlyphRows(int font)
    {
        const orvix::COrvixImage* atlas = orvix->GetFont(font)->GetSprite()->GetImage();
        std::vector<int> rows;
        // Glyphs are told from pictures by their image. Fonts that share an atlas cannot be told
        // apart this way, so the rows cover the glyphs of all of them.
        for (const auto& call : overlay.Recording().Regions())
            if (call.image == atlas)
                rows.push_back(call.y);
        return rows;
    }

    testsupport::OverlayHarness overlay;
    orvix::COrvix* orvix = nullptr;
};

TEST_F(OverlayMenuDrawingTest, AButtonShowsItsPressedPictureOnlyWhileHighlighted)
{
    orvix::OrvixMenuItem* a = menu.GetItemById(7);
    a->SetPic(0, 40, 0, 0);
    a->SetSelPic(0, 41, 0, 0);
    orvix::OrvixMenuItem* b = menu.GetItemById(8);
    b->SetPic(0, 50, 0, 0);
    b->SetSelPic(0, -1, 0, 0); // unset: the normal picture stays
    // The cases run in order on the same menu. The third slides from A to B: A falls back to its
    // normal picture 40, and B, highlighted but without a pressed picture, keeps 50.
    const struct
    {
        const char* name;
        _event event;
        Frames frames;
    } cases[] = {
        { "idle", Event(0, 0, 0), { 40, 50 } },
        { "A pressed", Event(1, 20, 20), { 41, 50 } },
        { "B held", Event(3, 110, 20), { 40, 50 } },
    };
    for (const auto& c : cases) {
        menu.HandleEvent(c.event);
        overlay.Recording().clear();
        menu.Repaint(orvix);
        EXPECT_EQ(overlay.FramesDrawn(), c.frames) << c.name;
    }
    a->SetVisible(false);
    overlay.Recording().clear();
    menu.GetItem(0)->Repaint(orvix);
    EXPECT_TRUE(overlay.Recording().calls.empty()) << "a hidden button draws nothing";
}

TEST_F(OverlayMenuDrawingTest, ATitleIsDrawnWithTheButtonsLineSpacingAndTheFontsIsKept)
{
    orvix::COrvixFont* font = orvix->GetFont(2);
    const int spacing = font->GetLineSpacing();
    orvix::OrvixMenuItem item(&observer, 1, { 100, 50, 200, 100 }, "A\nB");
    item.SetTitlePos(0, 0, 20, 0); // top left
    item.Repaint(orvix);
    // The title starts at the button's top, y 50. The second line follows one glyph height of 10
    // plus the font's spacing lower; with the button's own spacing of 0 it moves to 60.
    EXPECT_EQ(GlyphRows(2), (std::vector<int>{ 50, 50 + 10 + spacing })) << "the font's own spacing";
    overlay.Recording().clear();
    item.SetFont(2, 0);
    item.SetFont(-1, 9); // ignored
    item.Repaint(orvix);
    EXPECT_EQ(GlyphRows(2), (std::vector<int>{ 50, 60 }));
    // Other buttons and texts draw with the same font object, so a button has to put the line
    // spacing back after drawing its title.
    EXPECT_EQ(font->GetLineSpacing(), spacing);
}

TEST_F(OverlayMenuDrawingTest, AMessageBoxIsANoticeUntilAskedToConfirm)
{
    orvix::COrvixMessageBox box("Title", "Text");
    const struct
    {
        int type, x, y, width, height;
    } notice{ 0, 99, 85, 280, 150 }, confirm{ 1, 99, 75, 280, 165 };
    // Takes its argument as auto because the struct of notice and confirm has no name to write.
    const auto expectGeometry = [&box](const auto& g) {
        EXPECT_EQ(box.GetType(), g.type);
        EXPECT_EQ(std::vector<int>({ box.GetX(), box.GetY(), box.GetWidth(), box.GetHeight() }),
                  std::vector<int>({ g.x, g.y, g.width, g.height }));
    };
    expectGeometry(notice);
    // Any value but 0 tried here gives the confirm box, and GetType then answers 1 and not the 5
    // that was passed.
    box.SetButtonType(5);
    expectGeometry(confirm);
    // Setting a text turns the box back into a notice, even when the text is null and the old one
    // stays. A caller who wants a confirm box sets the text first and the button type afterwards.
    box.SetText(nullptr);
    EXPECT_STREQ(box.GetText(), "Text") << "a null text keeps the old one";
    expectGeometry(notice);
    box.SetButtonType(1);
    box.SetTitle(nullptr);
    EXPECT_STREQ(box.GetTitle(), "Title");
    box.SetButtonType(0);
    expectGeometry(notice);
}

TEST_F(OverlayMenuDrawingTest, AMessageBoxDrawsOverWhatWasDrawnThroughAShade)
{
    orvix::COrvixMessageBox box("T", "x");
    overlay.Recording().clear();
    box.Repaint(orvix);
    EXPECT_EQ(overlay.FramesDrawn(), (Frames{ 0, 20 }));
    const auto regions = overlay.Recording().Regions();
    // The shade, the box's frame and at least one glyph each for title and text make four; the
    // check also guards the indexing below.
    ASSERT_GE(regions.size(), 4u);
    EXPECT_TRUE(regions[0].tint);
    EXPECT_EQ(regions[0].colour, 0x80000000u) << "the shade: black at half opacity";
    EXPECT_FALSE(regions[1].tint);
    // The title below the box's top, then the text centred at y + 90 (all
    // fonts share one atlas here).
    EXPECT_EQ(GlyphRows(1), (std::vector<int>{ 85 + 14, 85 + 90 - packkit::SyntheticFont::kHeight / 2 }));

    // The confirm box has another frame picture, 132. It starts at y 75 and centres its text 75
    // below that, so with glyphs 10 high the text is drawn at 145, where the notice had it at 170.
    box.SetButtonType(1);
    overlay.Recording().clear();
    box.Repaint(orvix);
    EXPECT_EQ(overlay.FramesDrawn(), (Frames{ 0, 132 }));
    EXPECT_EQ(GlyphRows(1), (std::vector<int>{ 75 + 14, 75 + 75 - packkit::SyntheticFont::kHeight / 2 }));

    orvix::COrvixMessageBox empty(nullptr, nullptr);
    overlay.Recording().clear();
    empty.Repaint(orvix);
    EXPECT_EQ(overlay.FramesDrawn(), (Frames{ 0, 20 }));
    EXPECT_EQ(overlay.Recording().Regions().size(), 2u) << "no title, no text";

    std::string words;
    // Makes 120 characters, too many for one line of the box.
    for (int i = 0; i < 24; ++i)
        words += "word ";
    orvix::COrvixMessageBox wide(nullptr, words.c_str());
    overlay.Recording().clear();
    wide.Repaint(orvix);
    std::set<int> rows;
    // The bounds start crossed over, so the first glyph sets both of them.
    int left = 480, right = 0;
    for (const auto& call : overlay.Recording().Regions()) {
        // Skips the shade and the box's frame, which are wider than the text and would spoil the
        // bounds.
        if (call.image != orvix->GetFont(3)->GetSprite()->GetImage())
            continue;
        rows.insert(call.y);
        left = std::min(left, call.x);
        right = std::max(right, call.x + call.w);
    }
    EXPECT_GT(rows.size(), 1u) << "a long text breaks into lines";
    EXPECT_LE(right - left, 280 - 32) << "no wider than the box's page";
}

TEST_F(OverlayMenuDrawingTest, TheConfirmMenuHasNoThenYes)
{
    // The caller owns the menu that comes back, hence the unique_ptr.
    std::unique_ptr<OrvixMenu> confirm(orvix::COrvixMessageBox::GenerateConfirmMenu(&observer));
    ASSERT_EQ(confirm->GetItemCount(), 2);
    const orvix::OrvixMenuItem* no = confirm->GetItem(0);
    const orvix::OrvixMenuItem* yes = confirm->GetItem(1);
    EXPECT_EQ(no->GetId(), orvix::COrvixMessageBox::kNoId);
    EXPECT_EQ(no->GetId(), 1793);
    EXPECT_EQ(yes->GetId(), 1792);
    EXPECT_EQ(std::vector<int>({ no->GetRect().x, no->GetRect().y, no->GetRect().width, no->GetRect().height }),
              std::vector<int>({ 141, 182, 63, 45 }));
    EXPECT_EQ(yes->GetRect().x, 276);
    EXPECT_EQ(no->GetTitle(), nullptr);
    confirm->Repaint(orvix);
    EXPECT_EQ(overlay.FramesDrawn(), (Frames{ 135, 133 }));
    // This point is right of the No button, which ends at 141 + 63 = 204, and falls on Yes. Only
    // the Yes picture changes, from 133 to 134.
    confirm->HandleEvent(Event(1, 300, 200));
    overlay.Recording().clear();
    confirm->Repaint(orvix);
    EXPECT_EQ(overlay.FramesDrawn(), (Frames{ 135, 134 }));
}

} // namespace
