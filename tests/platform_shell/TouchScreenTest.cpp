/*
 * Feeds platform touch events to a touch screen and checks what the game then reads from its eight
 * slots. A touch's key is bound to a slot when it begins and leads its later events to that slot,
 * while the queries answer with slot numbers. An update pass between events matters: a touch that
 * ends before a pass has seen its latest change stays readable for one more pass. The order of
 * begin, move, end and pass is therefore what most cases here are about.
 */
#include "IO/TouchScreen/TouchScreenIPhone.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Rect = engine::core::rect<float>;

class TouchScreenTest : public ::testing::Test
{
protected:
    // Keys stand for platform touch objects (pointers).
    static TouchScreenBase::Key key(int n) { return 0x7f0000001000 + 16 * n; }

    void begin(int n, float x, float y) { screen.touchBegan(x, y, 0.0, 1, 0, 0, key(n)); }
    void move(int n, float x, float y) { screen.touchMoved(x, y, 0.0, 1, 0, 0, key(n)); }
    void end(int n, float x, float y) { screen.touchEnded(x, y, 0.0, 1, 0, 0, key(n)); }
    void cancel(int n, float x, float y) { screen.touchCancelled(x, y, 0.0, 1, 0, 0, key(n)); }
    // An update pass of the game, whose readers come after the touch screen.
    void pass() { screen.update(33.0); }

    // Made anew for each test, so the first touch of a test gets slot 0.
    TouchScreenIPhone screen{ 0, 0, 480, 320 };
};

TEST_F(TouchScreenTest, EightSlotsThenANinthTouchIsIgnored)
{
    for (int n = 0; n < 8; ++n)
        begin(n, 10.0f * n, 5);
    EXPECT_EQ(screen.getTouchIDList().count, 8);
    EXPECT_EQ(screen.getScanCount(), 8);

    begin(8, 300, 300);
    EXPECT_FALSE(screen.isRegionPressed(Rect(299, 299, 301, 301)));
    EXPECT_EQ(screen.getTouchIDList().count, 8);

    // Once a slot frees, a new touch takes it.
    pass();
    // The pass above has seen all eight touches, so this end frees slot 3 at once. Without that
    // pass the slot would be held and key 9 ignored like key 8.
    end(3, 30, 5);
    begin(9, 300, 300);
    EXPECT_EQ(screen.getTouchIDInRegion(Rect(299, 299, 301, 301)), 3);
}

TEST_F(TouchScreenTest, SlotsOutsideTheRangeAreRefused)
{
    begin(0, 10, 10);
    // Valid slots are 0 to 7: -1 and 8 lie just outside, and the largest int would overflow if a
    // slot were added to before its check.
    for (int slot : { -1, 8, 9, std::numeric_limits<int>::max() }) {
        EXPECT_EQ(screen.getTouchPoint(slot), nullptr) << slot;
        EXPECT_EQ(screen.getFirstTouchPoint(slot), nullptr) << slot;
        EXPECT_EQ(screen.getSwipeDirection(slot), 0) << slot;
        EXPECT_EQ(screen.getTouchDisplacement(slot), Point2D<short>()) << slot;
        // The calls that name a slot directly must change nothing either, which the two counts
        // after the loop show.
        screen.touchBegan(Point2D<short>(1, 1), slot);
        screen.touchMoved(Point2D<short>(1, 1), slot);
        screen.touchCancelled(Point2D<short>(1, 1), slot);
    }
    EXPECT_EQ(screen.getScanCount(), 1);
    EXPECT_EQ(screen.getTouchIDList().count, 1);
}

TEST_F(TouchScreenTest, TheSameKeyKeepsItsSlotAndCoordinatesTruncate)
{
    begin(0, 10.9f, 20.9f);
    // Truncation goes towards zero, so -3.7 gives -3 and not -4; 1e9 does not fit a short and is
    // held at its maximum.
    begin(1, -3.7f, 1e9f);
    move(0, 15.5f, 21.2f);
    ASSERT_NE(screen.getTouchPoint(0), nullptr);
    EXPECT_EQ(*screen.getTouchPoint(0), Point2D<short>(15, 21));
    EXPECT_EQ(*screen.getFirstTouchPoint(0), Point2D<short>(10, 20));
    EXPECT_EQ(*screen.getTouchPoint(1), Point2D<short>(-3, std::numeric_limits<short>::max()));
    // Converting NaN to an integer is undefined in C++, so it needs a result of its own.
    EXPECT_EQ(TouchScreenIPhone::toCoordinate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(TouchScreenTest, SwipesAreDecidedOnceByTheMoveFromTheStart)
{
    struct Case
    {
        short dx, dy;
        int swipe;
    };
    // 11 across is too short and 12 is enough; at 12 across a drift of 4 still passes and 5 does
    // not.
    const Case cases[] = {
        { 12, -3, TouchScreenBase::SWIPE_RIGHT }, { 12, 5, 0 }, { -12, 4, TouchScreenBase::SWIPE_LEFT }, { 11, 0, 0 },
        { -40, -4, TouchScreenBase::SWIPE_LEFT },
    };
    for (const Case& c : cases) {
        // A decided swipe sticks to its touch, so each case needs a fresh screen.
        TouchScreenIPhone s(0, 0, 480, 320);
        s.touchBegan(100, 100, 0, 1, 0, 0, key(0));
        s.touchMoved(100.0f + c.dx, 100.0f + c.dy, 0, 1, 0, 0, key(0));
        EXPECT_EQ(s.getSwipeDirection(0), c.swipe) << c.dx << "," << c.dy;
    }

    // A swipe to the right stays one when the touch turns back left.
    begin(0, 100, 100);
    move(0, 112, 97);
    // This point is 40 left of the start and would be a left swipe had the move before not settled
    // it.
    move(0, 60, 100);
    EXPECT_EQ(screen.getSwipeDirection(0), TouchScreenBase::SWIPE_RIGHT);
}

TEST_F(TouchScreenTest, DisplacementIsTheLatestStepUnlessBackAtTheStart)
{
    begin(0, 50, 50);
    move(0, 60, 55);
    move(0, 64, 52);
    // From (60, 55) to (64, 52), not from the start at (50, 50).
    EXPECT_EQ(screen.getTouchDisplacement(0), Point2D<short>(4, -3));
    move(0, 50, 50);
    // The last step was (-14, -2), but a touch back at its start reports none.
    EXPECT_EQ(screen.getTouchDisplacement(0), Point2D<short>(0, 0));
}

TEST_F(TouchScreenTest, RegionQueriesAreInclusiveAndInSlotOrder)
{
    begin(0, 100, 100);
    begin(1, 10, 10);
    begin(2, 120, 80);
    move(1, 110, 90); // began outside, now inside

    const Rect region(100, 80, 120, 100); // every edge passes through a point
    EXPECT_TRUE(screen.isRegionPressed(region));
    EXPECT_EQ(screen.getTouchIDInRegion(region), 0);
    // This query goes by where a touch began: slot 1 started at (10, 10), though it is now at
    // (110, 90).
    EXPECT_EQ(screen.getTouchIDInitiatedInRegion(Rect(0, 0, 20, 20)), 1);
    EXPECT_EQ(screen.GetNumTouchIDInRegion(region), 3);

    int ids[TouchScreenBase::MAX_TOUCHES];
    // 77 marks entries the call leaves alone. It writes five here, the three slots found and two
    // zeros, and returns 5; the number of touches is the 3 above.
    std::fill(std::begin(ids), std::end(ids), 77);
    EXPECT_EQ(screen.GetAllTouchIDInRegion(region, ids), 5);
    const int expected[] = { 0, 1, 2, 0, 0, 77, 77, 77 };
    EXPECT_TRUE(std::equal(std::begin(ids), std::end(ids), std::begin(expected)));

    EXPECT_FALSE(screen.isRegionPressed(Rect(200, 200, 300, 300)));
    // Slot 0 is a valid answer, so "none" is -1.
    EXPECT_EQ(screen.getTouchIDInRegion(Rect(200, 200, 300, 300)), -1);
}

TEST_F(TouchScreenTest, ScanCountFollowsTheHighestSlotInUse)
{
    begin(0, 1, 1);
    EXPECT_EQ(screen.getScanCount(), 1); // found before any update
    begin(1, 2, 2);
    begin(2, 3, 3);
    pass();
    end(2, 3, 3);
    EXPECT_EQ(screen.getScanCount(), 2);
    end(0, 1, 1);
    pass();
    // The scan count is the highest used slot plus one: with slot 0 free and slot 1 down it stays
    // 2, while the list holds one touch.
    EXPECT_EQ(screen.getScanCount(), 2);
    EXPECT_EQ(screen.getTouchIDList().count, 1);
    EXPECT_EQ(screen.getTouchIDList().ids[0], 1);
}

TEST_F(TouchScreenTest, ATouchEndedBeforeAnyPassSawItStaysDownForOnePass)
{
    // Events between two passes; what the pass's readers find at (40, 40).
    enum Event
    {
        Begin,
        Move,
        End,
        Cancel,
        Pass,
        Clear
    };
    using Entry = void (TouchScreenIPhone::*)(float, float, double, int, float, float, TouchScreenBase::Key);
    // In the order of the first four events, as an event's value is the index here.
    const Entry kEntries[] = { &TouchScreenIPhone::touchBegan, &TouchScreenIPhone::touchMoved,
                               &TouchScreenIPhone::touchEnded, &TouchScreenIPhone::touchCancelled };
    struct Case
    {
        const char* name;
        std::vector<Event> events;
        // One entry for each Pass among the events.
        std::vector<bool> downAtPasses;
    };
    const Case cases[] = {
        { "short tap", { Begin, End, Pass, Pass }, { true, false } },
        { "short tap cancelled", { Begin, Cancel, Pass, Pass }, { true, false } },
        { "tap a pass saw ends at once", { Begin, Pass, End, Pass }, { true, false } },
        { "tap begun again goes on", { Begin, End, Begin, Pass, Pass }, { true, true } },
        { "tap lifted by clear stays lifted", { Begin, End, Clear, Pass, Pass }, { false, false } },
        { "short drag", { Begin, Move, End, Pass, Pass }, { true, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchScreenIPhone s(0, 0, 480, 320);
        std::vector<bool> down;
        for (Event e : c.events) {
            if (e == Pass) {
                s.update(33.0);
                // Read after the update, as the game does. The strip holds both y 30, where a
                // touch begins, and y 40, where the other events put it.
                down.push_back(s.GetNumTouchIDInRegion(Rect(40, 30, 40, 40)) == 1);
            } else if (e == Clear) {
                s.clear();
            } else {
                (s.*kEntries[e])(40, e == Begin ? 30 : 40, 0, 1, 0, 0, key(0));
            }
        }
        EXPECT_EQ(down, c.downAtPasses);
    }
    // The held slot is still taken: a second finger gets the next one.
    begin(0, 10, 10);
    end(0, 10, 10);
    begin(1, 20, 20);
    // Slot 0 has ended but waits for its pass, so it cannot be given away yet.
    EXPECT_EQ(screen.getTouchIDInRegion(Rect(20, 20, 20, 20)), 1);
    cancel(1, 20, 20);
    pass();
    pass();
    EXPECT_EQ(screen.getTouchIDList().count, 0);
}

TEST_F(TouchScreenTest, AFlickMovedAndEndedBetweenTwoPassesIsSeenWhereItWentForOnePass)
{
    begin(0, 300, 150);
    pass();
    move(0, 150, 150);
    end(0, 150, 150);
    pass();
    // The start at x 300 was already seen, but the move to 150 was not, so the end waits one pass
    // for the game to read it.
    const Point2D<short>* seen = screen.getTouchPoint(0);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->x, 150);
    pass();
    EXPECT_EQ(screen.getTouchPoint(0), nullptr);

    // A move a pass has seen: the end lifts the touch at once.
    begin(1, 300, 150);
    pass();
    move(1, 150, 150);
    pass();
    end(1, 150, 150);
    // No pass is needed after this end, since the one before it saw the move.
    EXPECT_EQ(screen.getTouchIDList().count, 0);
}

TEST_F(TouchScreenTest, ClearLiftsEveryTouchAndUpdateFreesTheSlotsAfterTheDelay)
{
    begin(0, 10, 10);
    begin(1, 20, 20);
    screen.clear();
    // Cleared touches vanish from the queries at once, but their slots stay reserved until the
    // clean-up delay has passed.
    EXPECT_EQ(screen.getScanCount(), 0);
    EXPECT_FALSE(screen.isRegionPressed(Rect(0, 0, 480, 320)));
    EXPECT_EQ(screen.getTouchPoint(0), nullptr);

    // Still in use: a new touch gets slot 2, and the old touches keep theirs.
    begin(5, 30, 30);
    EXPECT_EQ(screen.getTouchIDInRegion(Rect(30, 30, 30, 30)), 2);
    move(0, 11, 11);
    // The late move still belongs to slot 0 and must not bring the lifted touch back.
    EXPECT_EQ(screen.getTouchPoint(0), nullptr);

    screen.update(TouchScreenBase::CLEAN_UP_DELAY / 2);
    begin(6, 40, 40);
    // Half the delay is not enough: slots 0 and 1 are still reserved and slot 2 is down, so 3 is
    // next.
    EXPECT_EQ(screen.getTouchIDInRegion(Rect(40, 40, 40, 40)), 3);
    screen.update(TouchScreenBase::CLEAN_UP_DELAY);
    begin(7, 50, 50);
    // One and a half delays have now gone by, so slot 0 is free again.
    EXPECT_EQ(screen.getTouchIDInRegion(Rect(50, 50, 50, 50)), 0);
}

TEST_F(TouchScreenTest, DimensionIsOrderedOrCopiedAsItIs)
{
    TouchScreenIPhone flipped(320, 480, 0, 0);
    // Returned by value, the edges come in ascending order; the overload with an argument and the
    // bound getters give them as constructed.
    EXPECT_EQ(flipped.getDimension(), Rct<short>(0, 0, 320, 480));
    Rct<short> raw;
    flipped.getDimension(raw);
    EXPECT_EQ(raw, Rct<short>(320, 480, 0, 0));
    EXPECT_EQ(flipped.getLeftBound(), 320);
    EXPECT_EQ(flipped.getBottomBound(), 0);
}

} // namespace
