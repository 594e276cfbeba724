#include "Core/FrameStepCounter.h"

#include <gtest/gtest.h>

namespace {

using engine::u32;

struct StepCase
{
    const char* name;
    float slowMotion;
    u32 start;
    u32 frames[3]; // ms after the previous frame; 0 ends the list
    int expectedSteps[3];
    u32 expectedLastTime; // after the last frame, relative to start
};

// Steps of 33 ms (30 per second).
const StepCase kCases[] = {
    { "fast frame still steps once", 1.0f, 0, { 10 }, { 1 }, 10 },
    { "one step", 1.0f, 0, { 33 }, { 1 }, 33 },
    { "frame crossing two boundaries", 1.0f, 0, { 66 }, { 2 }, 66 },
    { "three steps", 1.0f, 0, { 99 }, { 3 }, 99 },
    { "long stall capped at four", 1.0f, 0, { 200 }, { 4 }, 200 },
    { "boundaries, not durations, count", 1.0f, 30, { 5, 20 }, { 1, 1 }, 25 },
    { "slow threshold is full speed", 0.9f, 0, { 10 }, { 1 }, 10 },
    { "slow motion short frame waits", 0.5f, 0, { 40 }, { 0 }, 0 },
    { "slow motion carries the remainder", 0.5f, 0, { 40, 40 }, { 0, 1 }, 66 },
    { "slow motion three steps", 0.5f, 0, { 200 }, { 3 }, 198 },
    { "slow motion long stall", 0.5f, 0, { 500 }, { 4 }, 500 },
    { "stopped factor never steps", 0.0f, 0, { 500 }, { 0 }, 0 },
    { "negative factor never steps", -1.0f, 0, { 500 }, { 0 }, 0 },
    { "across the clock's wrap", 0.5f, 0xFFFFFFF0u, { 70 }, { 1 }, 66 },
};

TEST(FrameStepCounterTest, StepsDuePerFrame)
{
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameStepCounter counter;
        counter.Start(c.start, 30);
        u32 now = c.start;
        for (int i = 0; i < 3 && c.frames[i] != 0; ++i) {
            now += c.frames[i];
            EXPECT_EQ(counter.Advance(now, c.slowMotion), c.expectedSteps[i]) << "frame " << i;
        }
        EXPECT_EQ(counter.GetLastTime() - c.start, c.expectedLastTime);
    }
}

TEST(FrameStepCounterTest, CarryStaysExactLateInTheClock)
{
    // Clock values this large have no exact float; the carry must not drift.
    FrameStepCounter counter;
    const u32 start = 4000000000u;
    counter.Start(start, 30);
    counter.Advance(start + 40, 0.5f);
    EXPECT_EQ(counter.Advance(start + 80, 0.5f), 1);
    EXPECT_EQ(counter.GetLastTime(), start + 66);
}

TEST(FrameStepCounterTest, FrameTimeIsClampedButHistoryIsNot)
{
    FrameStepCounter counter;
    counter.Start(1000, 30);
    counter.Advance(1500, 1.0f);
    EXPECT_FLOAT_EQ(counter.GetFrameTime(), 0.2f);
    EXPECT_FLOAT_EQ(counter.GetHistory()[0], 0.5f);
    EXPECT_FLOAT_EQ(counter.GetHistory()[1], -1.0f);
    EXPECT_EQ(counter.GetHistoryIndex(), 1);
}

TEST(FrameStepCounterTest, HistoryIsARingOfTwenty)
{
    FrameStepCounter counter;
    counter.Start(0, 30);
    u32 now = 0;
    for (int i = 0; i < FrameStepCounter::kHistorySize + 1; ++i) {
        now += 10;
        counter.Advance(now, 1.0f);
    }
    EXPECT_EQ(counter.GetHistoryIndex(), 1);
    counter.FlushHistory();
    EXPECT_EQ(counter.GetHistoryIndex(), 0);
    for (int i = 0; i < FrameStepCounter::kHistorySize; ++i)
        EXPECT_FLOAT_EQ(counter.GetHistory()[i], -1.0f);
}

} // namespace
