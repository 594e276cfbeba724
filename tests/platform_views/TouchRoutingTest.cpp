/*
 * Sends made-up touches into a Window and checks which view receives them, in which coordinates
 * and in what order. Probe views and a scroll delegate write what they hear as short lines of
 * text, which the tests compare with the expected ones; the GL view is checked by the phases it
 * hands to its owner. The window follows a touch by its identity from Began until Ended or
 * Cancelled, so the steps of one touch have to share an identity and touches that overlap need
 * different ones.
 */
#include "platform/views/GlView.h"
#include "platform/views/ScrollView.h"
#include "platform/views/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using platform::Touch;
using platform::TouchPhase;
using platform::View;
using platform::ViewFrame;
using platform::Window;

namespace {

using Log = std::vector<std::string>;

// Writes every touch it takes as "<name> <phase> x,y" in its own coordinates.
class Probe : public View
{
public:
    // Keeps a reference to the log, so the log has to be alive whenever a touch can still reach
    // the probe.
    Probe(Log& log, std::string name, const ViewFrame& frame) : View(frame), m_log(log), m_name(std::move(name)) { }
    void touchBegan(const Touch& t) override { note("began", t); }
    void touchMoved(const Touch& t) override { note("moved", t); }
    void touchEnded(const Touch& t) override { note("ended", t); }
    void touchCancelled(const Touch& t) override { note("cancelled", t); }

private:
    void note(const char* phase, const Touch& t)
    {
        // Rounded, not truncated: the way back through a rotation may give 4.9999 where the table
        // expects 5.
        const platform::ViewPoint p = locationOf(t);
        m_log.push_back(m_name + " " + phase + " " + std::to_string(int(std::lround(p.x))) + "," +
                        std::to_string(int(std::lround(p.y))));
    }
    Log& m_log;
    std::string m_name;
};

Touch touch(TouchPhase phase, float x, float y, std::intptr_t identity = 1)
{
    Touch t;
    t.phase = phase;
    t.x = x;
    t.y = y;
    t.identity = identity;
    return t;
}

// Both phases carry the same identity, so the end goes to the view that took the beginning and
// leaves no touch followed for the next step.
void tap(Window& window, float x, float y, std::intptr_t identity = 1)
{
    window.sendTouch(touch(TouchPhase::Began, x, y, identity));
    window.sendTouch(touch(TouchPhase::Ended, x, y, identity));
}

} // namespace

// One table over one tree: a card with a nested, turned button-like probe
// beside siblings that each break one rule of hit testing.
TEST(TouchRouting, ATouchGoesToTheDeepestViewThatTakesIt)
{
    // In window coordinates the card covers 40 to 240 by 40 to 140, the inner view 50 to 90 by 50
    // to 70, and the top view 200 to 230 by 50 to 80. A touch at (60, 60) is therefore (10, 10) to
    // the inner view, and one at (210, 60) is (170, 20) to the card once the top view steps aside.
    struct Case
    {
        const char* name;
        std::function<void(View& card, View& inner, View& top)> change;
        float x, y;
        const char* expected; // the first log line, or "" for none
    };
    // The scaled case: doubled about its centre (70, 60), the inner view covers 30 to 110 by 40 to
    // 80. The point (102, 76) lies (32, 16) from the centre, halved (16, 8), and adding the half
    // size (20, 10) gives (36, 18).
    const Case cases[] = {
        { "the deepest view", [](View&, View&, View&) {}, 60, 60, "inner began 10,10" },
        { "its parent around it", [](View&, View&, View&) {}, 45, 45, "card began 5,5" },
        { "a later sibling lies above", [](View&, View&, View&) {}, 210, 60, "top began 10,10" },
        { "hidden", [](View&, View&, View& top) { top.setHidden(true); }, 210, 60, "card began 170,20" },
        { "alpha 0", [](View&, View&, View& top) { top.setAlpha(0.0f); }, 210, 60, "card began 170,20" },
        { "alpha just above 0", [](View&, View&, View& top) { top.setAlpha(0.01f); }, 210, 60, "top began 10,10" },
        { "interaction off", [](View&, View&, View& top) { top.setUserInteractionEnabled(false); }, 210, 60,
          "card began 170,20" },
        { "interaction off above", [](View& card, View&, View&) { card.setUserInteractionEnabled(false); }, 60, 60,
          "" },
        { "outside every view", [](View&, View&, View&) {}, 300, 400, "" },
        { "a turned view, by its turned bounds",
          [](View&, View& inner, View&) {
              // A quarter turn about the centre (70, 60) makes the 40 x 20 view cover 60 to 80 by
              // 40 to 80. The point (75, 45) lies above the unturned frame but inside the turned
              // one; its offset (5, -15) turns back to (-15, -5), which is (5, 5) from the view's
              // own corner.
              inner.setTransform(platform::AffineTransform::rotate({}, float(M_PI) / 2.0f));
          },
          75, 45, "inner began 5,5" },
        { "a scaled view",
          [](View&, View& inner, View&) { inner.setTransform(platform::AffineTransform::scale({}, 2, 2)); }, 102, 76,
          "inner began 36,18" },
        { "a child outside its parent",
          [](View&, View& inner, View&) {
              // Now 245 to 265 across in the window, past the card's right edge at 240: the point
              // is inside the child, but the search never gets there through a parent that does
              // not contain it.
              inner.setFrame({ 205, 10, 20, 20 });
          },
          250, 55, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log, window and views are built anew for each case, so a change made by one case cannot
        // reach the next.
        Log log;
        Window window;
        View& card = window.addSubview(std::make_unique<Probe>(log, "card", ViewFrame{ 40, 40, 200, 100 }));
        View& inner = card.addSubview(std::make_unique<Probe>(log, "inner", ViewFrame{ 10, 10, 40, 20 }));
        View& top = card.addSubview(std::make_unique<Probe>(log, "top", ViewFrame{ 160, 10, 30, 30 }));
        c.change(card, inner, top);
        window.sendTouch(touch(TouchPhase::Began, c.x, c.y));
        EXPECT_EQ(log.empty() ? std::string() : log.front(), c.expected);
    }
}

TEST(TouchRouting, ATouchStaysWithItsViewUntilItEndsAndPlainViewsPassItUp)
{
    Log log;
    Window window;
    View& card = window.addSubview(std::make_unique<Probe>(log, "card", ViewFrame{ 0, 0, 100, 100 }));
    card.addSubview(std::make_unique<View>(ViewFrame{ 10, 10, 20, 20 })); // a plain view passes to its superview
    window.sendTouch(touch(TouchPhase::Began, 15, 15));
    window.sendTouch(touch(TouchPhase::Moved, 250, 300)); // far outside: still the card's
    // A stationary touch arrives through touchMoved, hence the second "card moved 250,300" in the
    // expected log.
    window.sendTouch(touch(TouchPhase::Stationary, 250, 300));
    window.sendTouch(touch(TouchPhase::Ended, 250, 301));
    window.sendTouch(touch(TouchPhase::Moved, 15, 15)); // over: nobody's
    window.sendTouch(touch(TouchPhase::Began, 50, 50, 2));
    window.sendTouch(touch(TouchPhase::Cancelled, 50, 50, 2));
    EXPECT_EQ(log,
              (Log{ "card began 15,15", "card moved 250,300", "card moved 250,300", "card ended 250,301",
                    "card began 50,50", "card cancelled 50,50" }));

    // A view that goes away during a touch hears nothing more, and nothing breaks.
    window.sendTouch(touch(TouchPhase::Began, 50, 50, 3));
    // The window took ownership of the card when it was added, so nothing below uses the reference
    // again.
    card.removeFromSuperview();
    window.sendTouch(touch(TouchPhase::Ended, 50, 50, 3));
    EXPECT_EQ(window.touchView(3), nullptr);

    // While the window takes no touches none begins.
    Log later;
    window.addSubview(std::make_unique<Probe>(later, "new", ViewFrame{ 0, 0, 100, 100 }));
    window.setUserInteractionEnabled(false);
    tap(window, 10, 10);
    EXPECT_TRUE(later.empty());
}

TEST(TouchRouting, AnExclusiveViewTakesNoTouchWhileAnotherIsFollowedAndBlocksOthersWhileItIs)
{
    Log log;
    Window window;
    View& left = window.addSubview(std::make_unique<Probe>(log, "left", ViewFrame{ 0, 0, 100, 100 }));
    View& right = window.addSubview(std::make_unique<Probe>(log, "right", ViewFrame{ 200, 0, 100, 100 }));
    right.setExclusiveTouch(true);

    window.sendTouch(touch(TouchPhase::Began, 50, 50, 1));
    // Neither phase of a refused touch is delivered: the log shows no "right" line, not even for
    // the end.
    tap(window, 250, 50, 2); // refused: another view follows a touch
    window.sendTouch(touch(TouchPhase::Began, 60, 50, 3)); // a second touch on the same plain view is fine
    window.sendTouch(touch(TouchPhase::Ended, 50, 50, 1));
    window.sendTouch(touch(TouchPhase::Ended, 60, 50, 3));
    EXPECT_EQ(log, (Log{ "left began 50,50", "left began 60,50", "left ended 50,50", "left ended 60,50" }));

    log.clear();
    window.sendTouch(touch(TouchPhase::Began, 250, 50, 4));
    tap(window, 50, 50, 5); // refused: the exclusive view follows one
    window.sendTouch(touch(TouchPhase::Began, 260, 50, 6)); // the same exclusive view takes another
    window.sendTouch(touch(TouchPhase::Ended, 250, 50, 4));
    window.sendTouch(touch(TouchPhase::Ended, 260, 50, 6));
    // Both touches on the exclusive view have ended, so the left view takes touches again.
    tap(window, 50, 50, 7);
    EXPECT_EQ(log,
              (Log{ "right began 50,50", "right began 60,50", "right ended 50,50", "right ended 60,50",
                    "left began 50,50", "left ended 50,50" }));
    (void)left;
}

TEST(TouchRouting, TheGlViewHandsItsTouchesToItsOwnerWithTheirPhases)
{
    Window window;
    // Added by reference, not by unique_ptr: the view lives on the test's stack and remains the
    // test's own.
    platform::GlView gl(window.frame());
    window.addSubview(gl);
    View& button = window.addSubview(std::make_unique<View>(ViewFrame{ 0, 0, 50, 50 }));
    std::vector<TouchPhase> phases;
    gl.setTouchHandler([&](const Touch& t) { phases.push_back(t.phase); });
    tap(window, 100, 100);
    window.sendTouch(touch(TouchPhase::Began, 100, 100, 2));
    window.sendTouch(touch(TouchPhase::Cancelled, 100, 100, 2));
    tap(window, 10, 10, 3); // on the view above the GL view, which passes it to the window
    EXPECT_EQ(
        phases,
        (std::vector<TouchPhase>{ TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Cancelled }));
    (void)button;
}

namespace {

// Dragging and scrolling share one log, so the tests can see that "drag" comes before the first
// "scroll" and "end" after the last. Just the vertical offset is written, cut to whole points.
class ScrollLog : public platform::ScrollViewDelegate
{
public:
    void scrollViewDidScroll(platform::ScrollView& s) override
    {
        log.push_back("scroll " + std::to_string(int(s.contentOffset().y)));
    }
    void scrollViewWillBeginDragging(platform::ScrollView&) override { log.push_back("drag"); }
    void scrollViewDidEndDragging(platform::ScrollView&, bool decelerate) override
    {
        log.push_back(decelerate ? "end decelerating" : "end");
    }
    Log log;
};

} // namespace

TEST(TouchRouting, AScrollViewDragsItsContentWithinItsEdgesAfterTenPoints)
{
    Window window;
    auto& scroll = window.addSubview(std::make_unique<platform::ScrollView>(ViewFrame{ 0, 100, 320, 200 }));
    scroll.setContentSize({ 320, 500 });
    View& content = scroll.addSubview(std::make_unique<View>(ViewFrame{ 0, 0, 320, 500 }));
    ScrollLog delegate;
    scroll.setDelegate(&delegate);

    // The content is 500 high in a view of 200, so the offset ranges from 0 to 300. Moving from
    // 250 to 150 scrolls by the full 100, the first ten points included; moving on to -400 would
    // ask for 650 and stops at 300.
    window.sendTouch(touch(TouchPhase::Began, 100, 250));
    window.sendTouch(touch(TouchPhase::Moved, 100, 241)); // 9 points: not yet
    EXPECT_FALSE(scroll.isDragging());
    window.sendTouch(touch(TouchPhase::Moved, 100, 150));
    EXPECT_TRUE(scroll.isDragging());
    window.sendTouch(touch(TouchPhase::Moved, 105, -400)); // clamped at the bottom edge; x does not scroll
    window.sendTouch(touch(TouchPhase::Moved, 105, -500)); // still at the edge: no news
    window.sendTouch(touch(TouchPhase::Ended, 105, -400));
    EXPECT_FALSE(scroll.isDragging());
    EXPECT_EQ(delegate.log, (Log{ "drag", "scroll 100", "scroll 300", "end" }));
    EXPECT_FLOAT_EQ(scroll.contentOffset().x, 0.0f);
    // The content moved: the view's top now shows content row 300.
    EXPECT_FLOAT_EQ(content.fromRoot({ 0, 100 }).y, 300.0f);

    delegate.log.clear();
    // Starts from offset 300: dragging down by 650 would give -350, held at 0. A cancelled drag
    // reports its end just as a finished one does.
    window.sendTouch(touch(TouchPhase::Began, 100, 150));
    window.sendTouch(touch(TouchPhase::Moved, 100, 800)); // clamped at the top edge
    window.sendTouch(touch(TouchPhase::Cancelled, 100, 800));
    EXPECT_EQ(delegate.log, (Log{ "drag", "scroll 0", "end" }));

    scroll.setContentOffset({ 0, 40 }, true);
    EXPECT_TRUE(scroll.lastScrollAnimated());
    EXPECT_FLOAT_EQ(scroll.contentOffset().y, 40.0f); // applied at once
}
