// Frame-rate windows and per-frame counters.
#include "video/CFPSCounter.h"

#include <gtest/gtest.h>

using engine::u32;
using engine::video::CFPSCounter;

namespace {

// Closes the first window at `start`, then records `frames` frames of which
// the last lands exactly `span` ms later and closes the next window.
int rateOver(u32 start, u32 frames, u32 span)
{
    CFPSCounter counter;
    counter.registerFrame(start, 0, 0, 0, 0);
    for (u32 i = 1; i < frames; ++i)
        counter.registerFrame(start + i, 0, 0, 0, 0);
    counter.registerFrame(start + span, 0, 0, 0, 0);
    return counter.getFPS();
}

} // namespace

TEST(FPSCounter, AveragesWholeWindowsInSinglePrecision)
{
    CFPSCounter fresh;
    EXPECT_EQ(60, fresh.getFPS());

    struct Case
    {
        u32 Start, Frames, Span;
        int Fps;
    };
    const Case cases[] = {
        { 5000, 90, 1500, 60 },
        { 5000, 91, 1500, 61 }, // 60.67 rounded up
        { 5000, 120, 2000, 61 }, // the float reciprocal lands just above 60
        { 0xFFFFF000u, 90, 1500, 60 }, // the clock wraps inside the window
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Fps, rateOver(c.Start, c.Frames, c.Span)) << c.Frames << " frames over " << c.Span;
}

TEST(FPSCounter, WindowClosesAt1500MsAndCountersFollowTheLastFrame)
{
    CFPSCounter counter;
    counter.registerFrame(3000, 10, 1, 2, 3); // first frame: window from 0 closes
    EXPECT_EQ(1, counter.getFPS());
    counter.registerFrame(4499, 20, 4, 5, 6);
    EXPECT_EQ(1, counter.getFPS()) << "1499 ms do not close a window";
    counter.registerFrame(4500, 30, 7, 8, 9);
    EXPECT_EQ(2, counter.getFPS()); // 2 frames over 1500 ms
    EXPECT_EQ(30u, counter.getPrimitive());
    EXPECT_EQ(34u, counter.getPrimitiveAverage()); // 50 primitives over 1.5 s
    EXPECT_EQ(60u, counter.getPrimitiveTotal());
    EXPECT_EQ(7u, counter.getDrawCalls());
    EXPECT_EQ(8u, counter.getDrawCalls2D());
    EXPECT_EQ(9u, counter.getTextureBindings());
}

TEST(FPSCounter, BusyWindowsDoNotWrapThePrimitiveRate)
{
    CFPSCounter counter;
    counter.registerFrame(10000, 0, 0, 0, 0);
    for (int i = 1; i <= 90; ++i)
        counter.registerFrame(10000 + u32(i) * 1500 / 90, 100000, 0, 0, 0);
    // 9 million primitives in 1.5 s; a 32-bit product of x 1000 would wrap.
    EXPECT_EQ(6000000u, counter.getPrimitiveAverage());
}
