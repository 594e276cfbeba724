// The friends screen's scrolling lists as pure tables: offsets, thumbs,
// drags against taps, the coasting after a flick and the thumb drag.
#include "NEW_STYLE_Game/OrvixState/FriendScrollList.h"
#include "System/OrvixEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvix::_event;
using orvix::FriendScrollList;

// Checks FriendScrollList by itself, with no screen and no drawing. Two factories build the lists:
// this one with four 50-pixel rows from y 58, the other with four 30-pixel rows from y 164. The
// tests feed them made-up touch events through HandleTouch and call Update by hand as the frame
// clock, then read back offset, thumb position, velocity and outcome. Order matters: press, move,
// Update, release, since an Update before the release is what gives a flick its speed. The caller
// owns the thumb flag that HandleTouch reports through, so a test keeps one flag for a whole
// gesture.
FriendScrollList FriendList(int count)
{
    FriendScrollList list(4, 50, 58, 434, false);
    list.SetCount(count);
    return list;
}

// Ten games make 300 pixels of rows against a window of 120, so the offset of this list runs from
// 0 to 180.
FriendScrollList CommonGameList(int count)
{
    FriendScrollList list(4, 30, 164, 438, true);
    list.SetCount(count);
    return list;
}

// The first field is true for a press alone; a held touch and a release both leave it false and
// differ only in the type.
_event Touch(int type, int x, int y)
{
    return _event{ type == _event::TOUCH_BEGAN, type, x, y };
}

TEST(FriendScrollList, OffsetsClampAndTheThumbFollows)
{
    // Five friends are 250 pixels of rows in a window of 200, so the offset ends at 50 and 25 puts
    // the thumb halfway, at 100 of 200. Four friends or fewer fit, and both values then stay 0
    // whatever is asked for.
    const struct
    {
        int count, asked, offset, thumb;
    } cases[] = {
        { 5, 0, 0, 0 },   { 5, 25, 25, 100 }, { 5, 50, 50, 200 }, { 5, 80, 50, 200 },
        { 5, -10, 0, 0 }, { 4, 30, 0, 0 },    { 3, 30, 0, 0 },    { 0, 10, 0, 0 },
    };
    for (const auto& c : cases) {
        FriendScrollList list = FriendList(c.count);
        list.ChangeOffset(c.asked);
        EXPECT_EQ(list.Offset(), c.offset) << c.count << " friends, " << c.asked;
        EXPECT_EQ(list.ThumbPos(), c.thumb) << c.count << " friends, " << c.asked;
    }
}

// Finger steps of 3 pixels make a drag, of 2 pixels still a tap on the row
// under the finger.
TEST(FriendScrollList, AStepOfThreePixelsMakesADragTwoStillSelect)
{
    const struct
    {
        int step;
        FriendScrollList::Outcome release;
    } cases[] = { { 3, FriendScrollList::DragEnded },
                  { -3, FriendScrollList::DragEnded },
                  { 2, FriendScrollList::Tapped },
                  { -2, FriendScrollList::Tapped } };
    for (const auto& c : cases) {
        FriendScrollList list = FriendList(8);
        // Starting away from both ends leaves room for the negative steps, which would otherwise
        // be clamped at 0.
        list.ChangeOffset(50);
        bool thumb = false;
        EXPECT_EQ(list.HandleTouch(Touch(_event::TOUCH_BEGAN, 200, 150), thumb), FriendScrollList::Taken);
        int y = 150;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list.HandleTouch(Touch(_event::TOUCH_HELD, 200, y -= c.step), thumb), FriendScrollList::Taken);
        // A finger moving up raises the offset: three steps of 3 give 59, three of -2 give 44. The
        // list follows even the small steps, and their sum of 6 pixels still counts as a tap, so
        // the limit applies to the single step and not to the distance.
        EXPECT_EQ(list.Offset(), 50 + 3 * c.step);
        EXPECT_EQ(list.HandleTouch(Touch(_event::TOUCH_ENDED, 200, y), thumb), c.release) << c.step;
    }
    FriendScrollList list = FriendList(8);
    list.ChangeOffset(50);
    // At offset 50 the window shows rows 1 to 4. Its last pixel is y 257, where (257 - 58 + 50) /
    // 50 gives row 4, and y 258 is already below it. An x of 33 lies left of the rows.
    EXPECT_EQ(list.TapRow(200, 58), 1);
    EXPECT_EQ(list.TapRow(200, 257), 4);
    EXPECT_EQ(list.TapRow(33, 100), FriendScrollList::kNoRow);
    EXPECT_EQ(list.TapRow(200, 258), FriendScrollList::kNoRow);
}

// A release leaves the list coasting at the last frame's speed; it slows
// by the window's rows a frame, then by 1, and stops on a row boundary.
TEST(FriendScrollList, AFlickSlowsByTheRowsThenCreepsToARowBoundary)
{
    // The first steps, then 1 a frame up to offset 50, then rest.
    const auto expected = [](std::vector<int> first, int creeps) {
        first.insert(first.end(), size_t(creeps), 1);
        first.push_back(0);
        return first;
    };
    const struct
    {
        int flick;
        std::vector<int> steps;
    } cases[] = { { 13, expected({ 13, 9, 5 }, 10) }, { 4, expected({ 4, 3, 2 }, 37) } };
    // The drag itself has moved the list by the flick before the coast begins. For 13 that makes
    // 13 + (13 + 9 + 5) + 10 = 50, for 4 it makes 4 + (4 + 3 + 2) + 37 = 50. A speed of 4 or less
    // drops by 1 a frame, not by the four rows.
    for (const auto& c : cases) {
        FriendScrollList list = FriendList(8);
        bool thumb = false;
        list.HandleTouch(Touch(_event::TOUCH_BEGAN, 200, 200), thumb);
        list.HandleTouch(Touch(_event::TOUCH_HELD, 200, 200 - c.flick), thumb);
        // This frame, with the finger still down, turns the move into a velocity; the release then
        // only lets it run on.
        list.Update();
        EXPECT_EQ(list.Velocity(), c.flick);
        list.HandleTouch(Touch(_event::TOUCH_ENDED, 200, 200 - c.flick), thumb);
        std::vector<int> moved;
        for (int frame = 0; frame < int(c.steps.size()); ++frame) {
            const int before = list.Offset();
            list.Update();
            moved.push_back(list.Offset() - before);
        }
        EXPECT_EQ(moved, c.steps) << "a flick of " << c.flick;
        EXPECT_EQ(list.Offset() % 50, 0);
    }
}

TEST(FriendScrollList, ACoastStopsAtTheEnds)
{
    // The drag brings the offset to 40 with a speed of 40, but five friends allow only 50. The
    // first coasting frame would overshoot, so the offset has to be held at the end and the
    // velocity has to fall to 0.
    FriendScrollList list = FriendList(5);
    bool thumb = false;
    list.HandleTouch(Touch(_event::TOUCH_BEGAN, 200, 200), thumb);
    list.HandleTouch(Touch(_event::TOUCH_HELD, 200, 160), thumb);
    list.Update();
    list.HandleTouch(Touch(_event::TOUCH_ENDED, 200, 160), thumb);
    for (int frame = 0; frame < 30; ++frame)
        list.Update();
    EXPECT_EQ(list.Offset(), 50);
    EXPECT_EQ(list.Velocity(), 0);
}

// The comparison lists: presses beside the rows are swallowed, the thumb
// drags the list from its top to its end.
TEST(FriendScrollList, TheBarsBandAndThumb)
{
    FriendScrollList list = CommonGameList(10);
    bool thumb = false;
    // One x lies left of the rows and one at the bar, below the thumb that rests at the top. The
    // press is taken, yet its release is reported as not taken, so it selects nothing.
    for (const int x : { 20, 440 }) {
        EXPECT_EQ(list.HandleTouch(Touch(_event::TOUCH_BEGAN, x, 200), thumb), FriendScrollList::Taken) << x;
        EXPECT_EQ(list.HandleTouch(Touch(_event::TOUCH_ENDED, x, 200), thumb), FriendScrollList::NotTaken) << x;
    }
    EXPECT_EQ(FriendList(10).HandleTouch(Touch(_event::TOUCH_BEGAN, 20, 200), thumb), FriendScrollList::Taken);

    const struct
    {
        // The offset is (y - 164 - 4) * 180 / 120, kept within 0 and 180. For y 164 + 64 that is
        // 60 * 180 / 120 = 90, while 400 and 100 lie past the ends and are clamped.
        int y, offset;
    } drags[] = { { 164 + 124, 180 }, { 164 + 4, 0 }, { 164 + 64, 90 }, { 400, 180 }, { 100, 0 } };
    list.ChangeOffset(0);
    EXPECT_EQ(list.HandleTouch(Touch(_event::TOUCH_BEGAN, 438, 164), thumb), FriendScrollList::Taken);
    // The flag stays set for as long as the thumb is held and is cleared by the release, which is
    // taken here, unlike a release beside the rows.
    EXPECT_TRUE(thumb);
    for (const auto& d : drags) {
        EXPECT_EQ(list.HandleTouch(Touch(_event::TOUCH_HELD, 438, d.y), thumb), FriendScrollList::Taken);
        EXPECT_EQ(list.Offset(), d.offset) << d.y;
    }
    EXPECT_EQ(list.HandleTouch(Touch(_event::TOUCH_ENDED, 438, 100), thumb), FriendScrollList::Taken);
    EXPECT_FALSE(thumb);
}

} // namespace
