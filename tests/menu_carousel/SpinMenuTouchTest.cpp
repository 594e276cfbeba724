// Finger input on the carousel: drag steps past 8 pixels, the touch
// rectangle, swipes that queue several faster steps, reversals, and the
// speed ramp's capped step.

#include "CarouselFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace carouseltest;

// Feeds touch events to a SpinMenu of five items on seven slots and reads its state back after
// each frame. A ScriptedWheel stands under the menu, so a turn ends when a test says so through
// endTurn. The press, move and release helpers each send one event and run one Update, which makes
// one call one frame of input. Menu, wheel and touch screen are shared by the whole test; restart
// replaces all three, and any field a test sets on the menu must be set again after it.
class SpinMenuTouchTest : public CarouselTest
{
protected:
    void SetUp() override
    {
        CarouselTest::SetUp();
        packkit::CarouselDescriptorWriter descriptor;
        descriptor.left = 100, descriptor.right = 380, descriptor.top = 50, descriptor.bottom = 270;
        path = carousel(7, descriptor);
        restart();
    }
    // A new carousel on a new touch screen.
    void restart()
    {
        // The old menu goes first because it holds the address of the wheel, and the new one is
        // built last, on a wheel and screen already fresh.
        menu.reset();
        wheel = ScriptedWheel();
        Application& app = Application::GetInstance();
        delete app.m_touchScreen;
        app.m_touchScreen = new TouchScreenIPhone(0, 0, 480, 320);
        menu.reset(new SpinMenu(path.c_str(), items.nodes.data(), items.ids.data(), 5, &wheel));
    }
    void TearDown() override
    {
        // Members die only after TearDown returns, so without this reset the menu would outlive
        // what the base class takes down.
        menu.reset();
        CarouselTest::TearDown();
    }

    void press(short x, short y = 160)
    {
        touches().touchBegan(Point2D<short>{ x, y }, 0);
        menu->Update();
    }
    void move(short x, short y = 160)
    {
        touches().touchMoved(Point2D<short>{ x, y }, 0);
        menu->Update();
    }
    void release()
    {
        // The end point lies outside the rectangle, yet the tests expect the fling that the moves
        // before it measured.
        touches().touchEnded(Point2D<short>{ 0, 0 }, 0);
        menu->Update();
    }
    // Ends the wheel's clip and runs a frame.
    void endTurn()
    {
        wheel.playing = false;
        menu->Update();
    }

    std::string path;
    Items items{ 5 };
    ScriptedWheel wheel;
    // Declared last and so destroyed first, since it was given pointers into items and wheel.
    std::unique_ptr<SpinMenu> menu;
};

TEST_F(SpinMenuTouchTest, ADragPastEightPixelsInsideTheRectangleTurnsByOne)
{
    // The limit is strict: 8 pixels do nothing, 9 turn. Clockwise moves the target at once, from 0
    // back to 4 of 5, while counter-clockwise leaves it at 0 until the clip ends. The last two
    // cases travel 180 and 35 pixels, far enough, but 60 lies left of 100 and 395 right of 380.
    const struct
    {
        const char* what;
        short from, to;
        int state;
        unsigned target;
    } cases[] = {
        { "7 pixels right", 240, 247, 0, 0 },
        { "8 pixels right", 240, 248, 0, 0 },
        { "9 pixels right: clockwise", 240, 249, 1, 4 },
        { "9 pixels left: counter-clockwise", 240, 231, 2, 0 },
        { "begun outside the rectangle", 60, 240, 0, 0 },
        { "ending outside the rectangle", 360, 395, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        press(c.from);
        move(c.to);
        EXPECT_EQ(c.state, menu->m_state);
        EXPECT_EQ(c.target, menu->m_target);
        EXPECT_FALSE(menu->m_commandTurn) << "finger turns do not latch";
    }
}

TEST_F(SpinMenuTouchTest, AFlickWhoseLastMoveAndEndComeBetweenTwoFramesTurnsByOne)
{
    // As the view hands them over (a mouse's drag in a window): by the
    // touch's identity, the screen's pass before each frame.
    TouchScreenIPhone& screen = *Application::GetInstance().m_touchScreen;
    const auto frame = [&] {
        screen.update(1.0 / 30);
        menu->Update();
    };
    constexpr TouchScreenBase::Key kMouse = 1;
    screen.touchBegan(300, 160, 0, 1, 300, 160, kMouse);
    frame();
    screen.touchMoved(150, 160, 0, 1, 300, 160, kMouse);
    // Move and end arrive before the same frame. The 150 pixels to the left must still start the
    // turn in that frame, and the lift shows only in the next.
    screen.touchEnded(150, 160, 0, 1, 150, 160, kMouse);
    frame();
    EXPECT_EQ(2, menu->m_state) << "counter-clockwise";
    frame();
    EXPECT_EQ(0, menu->m_touchPhase) << "lifted the frame after";
}

TEST_F(SpinMenuTouchTest, AFastSwipeQueuesThreeStepsAtTwoAndAHalfThatSlowBackOncePlayed)
{
    menu->m_multiStep = true;
    // The left edge itself counts as inside, or this press could start no drag.
    press(100);
    for (short x = 160; x <= 400; x += 60) // five frames of 60 pixels
        move(x > 380 ? 380 : x);
    release();
    EXPECT_EQ(4, menu->m_touchPhase) << "a fling to the right";
    EXPECT_EQ(3, menu->m_pendingSteps);
    EXPECT_EQ(2.5f, menu->m_targetSpeed);
    EXPECT_EQ(4u, menu->m_target) << "the drag's own step runs";

    int turns = 0;
    // Each ended clip lets the next queued step start, so the state is 1 again after three of the
    // calls and 0 after the fourth. The targets run 4, 3, 2, 1; the bound of 10 stops a queue that
    // never empties.
    for (int frame = 0; frame < 10 && menu->m_state != 0; ++frame) {
        endTurn();
        turns += menu->m_state == 1 ? 1 : 0;
    }
    EXPECT_EQ(3, turns);
    EXPECT_EQ(1u, menu->m_target) << "four clockwise steps from 0 of 5";
    // The exact comparison needs the ramp to land on 1.0 and not swing around it.
    for (int frame = 0; frame < 300 && menu->m_speed != 1.0f; ++frame)
        menu->Update();
    EXPECT_EQ(1.0f, menu->m_speed);
    EXPECT_EQ(1.0f, menu->m_targetSpeed);
}

TEST_F(SpinMenuTouchTest, AReleaseFlingsByTheSumOfTheLastFiveFrames)
{
    // Five equal frames give sums of 75, 105, 225 and 275 pixels, for 0, 1, 2 and 3 steps. The
    // sign only picks the phase, 4 to the right and 3 to the left.
    const struct
    {
        short step; // pixels a frame, five frames
        int phase, steps;
        float speed;
    } cases[] = {
        { 15, 0, 0, 1.0f },
        { 21, 4, 1, 1.5f },
        { -45, 3, 2, 2.0f },
        { 55, 4, 3, 2.5f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        restart();
        menu->m_multiStep = true;
        // With turns refused, no step is taken off the queue before it is read.
        menu->m_rotationEnabled = false; // only the measuring
        // The longest swipe to the right ends at 105 + 5 * 55 = 380, the right edge.
        short x = c.step > 0 ? 105 : 375; // the swipe stays inside the rectangle
        press(x);
        for (int frame = 0; frame < 5; ++frame)
            move(x += c.step);
        release();
        EXPECT_EQ(c.phase, menu->m_touchPhase);
        // A count below zero is read as no steps.
        EXPECT_EQ(c.steps, std::max(menu->m_pendingSteps, 0));
        EXPECT_EQ(c.speed, menu->m_targetSpeed);
    }
}

TEST_F(SpinMenuTouchTest, AReversalRestartsTheRingAndDropsTheQueue)
{
    menu->m_multiStep = true;
    menu->m_rotationEnabled = false;
    press(100);
    for (short x = 160; x <= 340; x += 60)
        move(x);
    // The queue already fills while the finger is down, after four frames of 60 pixels; otherwise
    // the reversal would have nothing to drop.
    ASSERT_GT(menu->m_pendingSteps, 0);
    ASSERT_GT(menu->m_targetSpeed, 1.0f);
    // From 340 back to 300 is 40 pixels to the left, the value both ring entries must then hold.
    move(300);
    EXPECT_EQ(3, menu->m_dragCode);
    EXPECT_EQ(0, menu->m_pendingSteps);
    EXPECT_EQ(1.0f, menu->m_targetSpeed);
    EXPECT_EQ(2, menu->m_ringCount);
    EXPECT_EQ(-40.0f, menu->m_ringDelta[0]);
    EXPECT_EQ(-40.0f, menu->m_ringDelta[1]);
}

TEST_F(SpinMenuTouchTest, TheSpeedRampTakesTheFixedStepCappedAtHalfASecond)
{
    // The speed rises by 0.1 for each second of dt, and dt counts for at most 0.5: 0.1 gives 1.01,
    // while 0.5 and 2.0 both give 1.05.
    const struct
    {
        float dt, speed;
    } cases[] = { { 2.0f, 1.05f }, { 0.5f, 1.05f }, { 0.1f, 1.01f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        menu->m_speed = 1.0f;
        menu->m_targetSpeed = 4.0f;
        menu->m_rampTime = 1000.0f;
        // Steps still queued keep the target speed from falling back to 1, as it does once a swipe
        // has been played out.
        menu->m_pendingSteps = 5;
        menu->m_rotationEnabled = false;
        menu->Advance(c.dt);
        EXPECT_FLOAT_EQ(c.speed, menu->m_speed);
        EXPECT_FLOAT_EQ(c.speed, wheel.scale) << "the wheel plays at the speed";
    }
}

} // namespace
