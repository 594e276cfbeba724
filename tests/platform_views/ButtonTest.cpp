/*
 * Drives buttons with touches sent through a window and checks when their actions run, how the
 * highlight follows the finger, and which look each state gives. The window owns the buttons and
 * picks the view that a touch goes to, so tests keep plain references and count calls in captured
 * locals. Each touch is a press, any moves and an end that share one identity. The last test needs
 * no window, as it only sets states and reads the look back.
 */
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Button;
using platform::ControlState;
using platform::Touch;
using platform::TouchPhase;
using platform::ViewFrame;
using platform::Window;

namespace {

struct Step
{
    TouchPhase phase;
    float x, y;
};

// The fixed identity ties the steps together, so the window sees one finger moving and not several
// touches.
Touch at(const Step& s)
{
    Touch t;
    t.phase = s.phase;
    t.x = s.x;
    t.y = s.y;
    t.identity = 1;
    return t;
}

} // namespace

// The button lies at (100, 200), 50 x 40, in a window: each case is a touch
// and what it leaves.
TEST(Button, FiresOnceOnATouchThatEndsOnItAndFollowsTheTouchWithItsHighlight)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        // Read after all steps but the last, since the end of the touch clears the highlight
        // either way.
        bool highlightedBeforeTheEnd;
        int actions;
    };
    // The button covers x from 100 to 150 and y from 200 to 240, edges included: a release at
    // (150, 240) fires, one at x = 150.5 or 99.5 does not. Leaving the button turns the highlight
    // off and coming back turns it on again. A cancelled touch keeps the highlight up to the
    // cancel, yet runs no action.
    const Case cases[] = {
        { "tap", { { TouchPhase::Began, 110, 210 }, { TouchPhase::Ended, 110, 210 } }, true, 1 },
        { "drag out and release outside",
          { { TouchPhase::Began, 110, 210 }, { TouchPhase::Moved, 160, 210 }, { TouchPhase::Ended, 160, 210 } },
          false,
          0 },
        { "drag out and back in",
          { { TouchPhase::Began, 110, 210 },
            { TouchPhase::Moved, 110, 300 },
            { TouchPhase::Moved, 120, 220 },
            { TouchPhase::Ended, 120, 220 } },
          true,
          1 },
        { "the right and bottom edges count as on it",
          { { TouchPhase::Began, 149, 239 }, { TouchPhase::Moved, 150, 240 }, { TouchPhase::Ended, 150, 240 } },
          true,
          1 },
        { "just past the right edge",
          { { TouchPhase::Began, 149, 210 }, { TouchPhase::Moved, 150.5f, 210 }, { TouchPhase::Ended, 150.5f, 210 } },
          false,
          0 },
        { "left of the left edge",
          { { TouchPhase::Began, 101, 210 }, { TouchPhase::Moved, 99.5f, 210 }, { TouchPhase::Ended, 99.5f, 210 } },
          false,
          0 },
        { "cancelled", { { TouchPhase::Began, 110, 210 }, { TouchPhase::Cancelled, 110, 210 } }, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        // A fresh window and button for each case, so no highlight or tracking carries over. The
        // window owns the button; the reference is good while the button stays in it.
        Button& button =
            window.addSubview(std::make_unique<Button>(platform::ButtonType::Custom, ViewFrame{ 100, 200, 50, 40 }));
        int actions = 0;
        button.addTouchUpInside([&](Button& b) {
            EXPECT_FALSE(b.isHighlighted()); // the highlight is off when the actions run
            ++actions;
        });
        // Sends all steps but the last: for the four steps of "drag out and back in", numbers 0 to
        // 2. Each case needs at least one step, because back() is called below.
        for (size_t i = 0; i + 1 < c.steps.size(); ++i)
            window.sendTouch(at(c.steps[i]));
        EXPECT_EQ(button.isHighlighted(), c.highlightedBeforeTheEnd);
        window.sendTouch(at(c.steps.back()));
        EXPECT_EQ(actions, c.actions);
        EXPECT_FALSE(button.isHighlighted());
        EXPECT_FALSE(button.isTracking());
    }
}

// The list page's captions lie on its toggle and take no touches, nor does
// the selection picture inside it.
TEST(Button, CaptionsAndPicturesOnAButtonLetItsTouchesThrough)
{
    Window window;
    Button& toggle =
        window.addSubview(std::make_unique<Button>(platform::ButtonType::Custom, ViewFrame{ 76, 41, 204, 33 }));
    toggle.addSubview(std::make_unique<platform::ImageView>(ViewFrame{ 0, 0, 204, 33 }, nullptr));
    // The label is a sibling added after the toggle, so it lies over it, while the picture is the
    // toggle's own child. The point (100, 55) is inside all three: the toggle spans x 76 to 280
    // and y 41 to 74, the label x 86 to 166 and y 49 to 69.
    window.addSubview(std::make_unique<platform::Label>(ViewFrame{ 86, 49, 80, 20 }));
    int toggled = 0;
    toggle.addTouchUpInside([&](Button&) { ++toggled; });
    window.sendTouch(at({ TouchPhase::Began, 100, 55 }));
    window.sendTouch(at({ TouchPhase::Ended, 100, 55 }));
    EXPECT_EQ(toggled, 1);
}

TEST(Button, ADisabledButtonTakesTouchesAndDoesNothing)
{
    Window window;
    int under = 0;
    Button& below =
        window.addSubview(std::make_unique<Button>(platform::ButtonType::Custom, ViewFrame{ 0, 0, 100, 100 }));
    below.addTouchUpInside([&](Button&) { ++under; });
    // Added later, so it lies above `below`; the point (10, 10) is inside both.
    Button& button =
        window.addSubview(std::make_unique<Button>(platform::ButtonType::Custom, ViewFrame{ 0, 0, 50, 50 }));
    int fired = 0;
    button.addTouchUpInside([&](Button&) { ++fired; });
    button.setEnabled(false);
    window.sendTouch(at({ TouchPhase::Began, 10, 10 }));
    EXPECT_FALSE(button.isHighlighted());
    window.sendTouch(at({ TouchPhase::Ended, 10, 10 }));
    // A sum of zero means that neither fired: the disabled button keeps the touch and does not let
    // it fall through to the one beneath.
    EXPECT_EQ(fired + under, 0);
    EXPECT_EQ(button.state(), ControlState::Disabled);
}

TEST(Button, ActionsRunInOrderAndOneMayDestroyTheButton)
{
    Window window;
    Button& button =
        window.addSubview(std::make_unique<Button>(platform::ButtonType::Custom, ViewFrame{ 0, 0, 50, 50 }));
    std::vector<int> order;
    button.addTouchUpInside([&](Button& b) {
        order.push_back(1);
        // Added while the actions run; it would run last, but the button goes first.
        b.addTouchUpInside([&](Button&) { order.push_back(9); });
    });
    // From the removal on, both `b` and the outer `button` refer to a destroyed object. The test
    // therefore looks only at `order` and the window afterwards.
    button.addTouchUpInside([&](Button& b) {
        order.push_back(2);
        b.removeFromSuperview(); // destroyed here, as a closing page would
    });
    button.addTouchUpInside([&](Button&) { order.push_back(3); });
    window.sendTouch(at({ TouchPhase::Began, 10, 10 }));
    window.sendTouch(at({ TouchPhase::Ended, 10, 10 }));
    // Neither the third action nor the one added during the run is called once the button is gone,
    // so the loop over the actions must notice the destruction.
    EXPECT_EQ(order, (std::vector<int>{ 1, 2 }));
    EXPECT_TRUE(window.subviews().empty());
}

TEST(Button, EachStateShowsItsOwnLookOrTheNormalOne)
{
    Button button;
    // One pixel of four bytes each; the checks compare the pointers, not the pixels.
    const auto normal = std::make_shared<platform::Image>(1, 1, std::vector<uint8_t>(4, 255));
    const auto pressed = std::make_shared<platform::Image>(1, 1, std::vector<uint8_t>(4, 128));
    button.setImage(normal);
    button.setImage(pressed, ControlState::Highlighted);
    button.setTitle("Buy");
    button.setTitle("", ControlState::Selected); // an empty title is a title of its own
    button.setTitleColour(platform::Colour::bytes(135, 0, 0), ControlState::Selected);

    EXPECT_EQ(button.state(), ControlState::Normal);
    button.setSelected(true);
    EXPECT_EQ(button.state(), ControlState::Selected);
    EXPECT_EQ(button.currentTitle(), "");
    EXPECT_EQ(button.titleColour(ControlState::Selected), platform::Colour::bytes(135, 0, 0));
    // No image was set for Selected, so the normal one is returned, as the same object.
    EXPECT_EQ(button.image(ControlState::Selected), normal);
    // The button is still selected here, so Highlighted outranks Selected.
    button.setHighlighted(true);
    EXPECT_EQ(button.state(), ControlState::Highlighted);
    EXPECT_EQ(button.image(button.state()), pressed);
    // Highlighted has no title of its own and falls back to the normal one, not to that of
    // Selected, although the button is selected too.
    EXPECT_EQ(button.currentTitle(), "Buy");
    // Neither Disabled nor Normal was given a colour, which leaves the default, white.
    EXPECT_EQ(button.titleColour(ControlState::Disabled), platform::Colour::white());
    // Disabled outranks the other two, and disabling also drops the highlight.
    button.setEnabled(false);
    EXPECT_EQ(button.state(), ControlState::Disabled);
    EXPECT_FALSE(button.isHighlighted());
}
