// The touchpad: one event a frame from the view's portrait touch, the
// position one frame behind but on a press, in both landscape orientations.

#include "NEW_STYLE_Game/OVQView.h"
#include "System/COrvixTouchpad.h"
#include "System/OrvixEvent.h"

#include <gtest/gtest.h>

namespace {

using orvix::_event;

struct Frame
{
    float x, y;
    bool down;
    int type;
    bool began;
    int eventX, eventY;
};

void Play(const std::vector<Frame>& frames)
{
    orvix::COrvixTouchpad touchpad;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        touchpad.Update(f.x, f.y, f.down);
        _event event{};
        touchpad.SetTouchEvent(event);
        EXPECT_EQ(event.type, f.type) << "frame " << i;
        EXPECT_EQ(event.bTouchBegan, f.began) << "frame " << i;
        EXPECT_EQ(event.x, f.eventX) << "frame " << i;
        EXPECT_EQ(event.y, f.eventY) << "frame " << i;
    }
}

TEST(OverlayTouchpadTest, PressHoldMoveAndReleaseInLandscapeLeft)
{
    orvix::ovq_isLandscapeRight = false;
    Play({
        { 0, 0, false, _event::TOUCH_NONE, false, 0, 320 },
        { 100.7f, 200.2f, true, _event::TOUCH_BEGAN, true, 200, 220 }, // the press itself
        { 100, 200, true, _event::TOUCH_HELD, false, 200, 220 },
        { 110, 210, true, _event::TOUCH_HELD, false, 200, 220 }, // one frame behind
        { 110, 210, true, _event::TOUCH_HELD, false, 210, 210 },
        { 0, 0, false, _event::TOUCH_ENDED, false, 210, 210 }, // where it was last held
        { 0, 0, false, _event::TOUCH_NONE, false, 0, 320 },
        { 50, 60, true, _event::TOUCH_BEGAN, true, 60, 270 },
    });
}

TEST(OverlayTouchpadTest, LandscapeRightTurnsTheOtherWay)
{
    orvix::ovq_isLandscapeRight = true;
    Play({
        { 100, 200, true, _event::TOUCH_BEGAN, true, 280, 100 },
        { 100, 200, false, _event::TOUCH_ENDED, false, 280, 100 },
    });
    orvix::ovq_isLandscapeRight = false;
}

} // namespace
