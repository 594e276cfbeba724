/*
 * Checks an alert's life from show to dismissal: with a key window it becomes a subview that takes
 * the touches, and without one it is only printed. Taps go through the window as real touches do,
 * so they also show what lies under the alert. The log is captured before an alert is shown,
 * because showing it is what writes the line. AlertView's count and last message are shared by the
 * whole program, so the fixture resets them around each test.
 */
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Window.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::AlertView;
using platform::Touch;
using platform::TouchPhase;
using platform::Window;

namespace {

// Sends a press and a release at one point in window coordinates. The press relies on the phase a
// new Touch starts with; the same object is then sent again as the release.
void tap(Window& window, float x, float y)
{
    Touch t;
    t.x = x;
    t.y = y;
    window.sendTouch(t);
    t.phase = TouchPhase::Ended;
    window.sendTouch(t);
}

class AlertViewTest : public ::testing::Test
{
protected:
    void SetUp() override { AlertView::reset(); }
    void TearDown() override { AlertView::reset(); }
};

} // namespace

TEST_F(AlertViewTest, ItsButtonTakesItOffTheKeyWindowAndTheActionHearsItsTag)
{
    Window window;
    window.makeKey();
    int underneath = 0;
    // Fills the 320 x 480 page under the alert, so its counter shows whether a touch got past the
    // alert.
    auto& below = window.addSubview(
        std::make_unique<platform::Button>(platform::ButtonType::Custom, platform::ViewFrame{ 0, 0, 320, 480 }));
    below.addTouchUpInside([&](platform::Button&) { ++underneath; });

    std::vector<std::pair<int, int>> dismissed; // tag, button
    auto alert = std::make_unique<AlertView>(
        "Rating", "Thank you", "OK", [&](AlertView& a, int button) { dismissed.emplace_back(a.tag(), button); });
    alert->setTag(-1);
    testsupport::CaptureLog();
    alert->show();
    EXPECT_EQ(testsupport::CapturedLog(), "alert: Rating: Thank you [OK]\n");
    EXPECT_EQ(AlertView::count(), 1);
    EXPECT_EQ(AlertView::last().message, "Thank you");
    EXPECT_EQ(alert->superview(), &window);

    tap(window, 20, 20); // beside the box: the alert takes it, the page under it hears nothing
    EXPECT_TRUE(alert->isShown());
    // The sum is y = 289, and x = 160 is the middle of the 320 wide page.
    tap(window, 160, 160 + 110 + 19); // its button
    EXPECT_FALSE(alert->isShown());
    EXPECT_EQ(alert->superview(), nullptr);
    // One entry means the action ran once, with the tag set above and 0 as the index of the only
    // button.
    EXPECT_EQ(dismissed, (std::vector<std::pair<int, int>>{ { -1, 0 } }));
    EXPECT_EQ(underneath, 0);
    // The same point as the first tap, which now reaches the page because the alert is gone.
    tap(window, 20, 20);
    EXPECT_EQ(underneath, 1);
    alert->dismiss(0); // not shown: nothing
    EXPECT_EQ(dismissed.size(), 1u);
}

TEST_F(AlertViewTest, TheActionMayDestroyTheAlertAndTheStaticAlertStillOnlyPrints)
{
    Window window;
    window.makeKey();
    // Allocated with a bare new because the action deletes it. After the tap `alert` dangles, so
    // the later checks look only at the window, the log and the static members.
    AlertView* alert = new AlertView("", "No network", "OK", [](AlertView& a, int) { delete &a; });
    alert->setTag(1);
    testsupport::CaptureLog();
    alert->show();
    tap(window, 160, 160 + 110 + 19);
    EXPECT_TRUE(window.subviews().empty());

    AlertView::show("Title", nullptr, "Close");
    // A null message is printed as nothing, leaving two spaces before the bracket. The capture
    // spans both alerts, and both kinds are counted.
    EXPECT_EQ(testsupport::CapturedLog(), "alert: No network [OK]\nalert: Title:  [Close]\n");
    EXPECT_EQ(AlertView::count(), 2);
    EXPECT_TRUE(window.subviews().empty());
}

TEST_F(AlertViewTest, WithoutAKeyWindowAnAlertIsOnlyPrinted)
{
    {
        // Made key and destroyed within the inner block, which leaves the program without a key
        // window.
        Window gone;
        gone.makeKey();
    }
    EXPECT_EQ(Window::keyWindow(), nullptr);
    AlertView alert("A", "B", "C");
    testsupport::CaptureLog();
    alert.show();
    testsupport::DropCapturedLog();
    // Being shown is a state of its own, apart from having a superview, so dismiss still has
    // something to end.
    EXPECT_TRUE(alert.isShown());
    EXPECT_EQ(alert.superview(), nullptr);
    alert.dismiss(0);
    EXPECT_FALSE(alert.isShown());
}
