/*
 * Feeds a step counter invented clock times and checks how many game steps each frame owes, what
 * time is carried over and which frame times are recorded. Advance takes the absolute clock in
 * milliseconds, not a duration, so the tests add up the gaps themselves. Tables cover single
 * frames and two-second runs, and the tests after them look at the frame time and its history.
 * Clock values are unsigned 32-bit and may wrap, so times are compared as differences from the
 * start.
 */
#include "Core/FrameStepCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::u32;
using Pacing = FrameStepCounter::Pacing;

FrameStepCounter StartedAt(u32 start, Pacing pacing)
{
    FrameStepCounter counter;
    counter.Start(start, 30);
    counter.SetPacing(pacing);
    return counter;
}

// At full speed a step is due at each multiple of 33 on the clock itself. Starting at 30, frames
// at 35, 55 and 67 cross 33, nothing, and 66, which gives 1, 0, 1 steps.
struct StepCase
{
    const char* name;
    float slowMotion;
    u32 start;
    u32 frames[3]; // ms after the previous frame; 0 ends the list
    int expectedSteps[3];
    // Stays at the start while no step is due. A full-speed step moves it to the frame's time. At
    // factor 0.5 a step uses up 66 ms, so 200 ms give three steps and 198, with 2 ms carried on.
    // When the cap of four is hit, it jumps to the frame's time and the backlog is dropped.
    u32 expectedLastTime; // after the last frame, relative to start
    Pacing pacing = Pacing::RealTime;
};

// Steps of 33 ms (30 per second).
const StepCase kCases[] = {
    { "frame before the next step only draws", 1.0f, 0, { 10 }, { 0 }, 0 },
    { "frames without a step add up", 1.0f, 0, { 20, 20 }, { 0, 1 }, 40 },
    { "one step", 1.0f, 0, { 33 }, { 1 }, 33 },
    { "frame crossing two boundaries", 1.0f, 0, { 66 }, { 2 }, 66 },
    { "three steps", 1.0f, 0, { 99 }, { 3 }, 99 },
    { "long stall capped at four", 1.0f, 0, { 200 }, { 4 }, 200 },
    { "boundaries, not durations, count", 1.0f, 30, { 5, 20, 12 }, { 1, 0, 1 }, 37 },
    { "slow threshold is full speed", 0.9f, 0, { 40 }, { 1 }, 40 },
    { "step every frame: fast frame steps once", 1.0f, 0, { 10, 10 }, { 1, 1 }, 20, Pacing::StepEveryFrame },
    { "step every frame: boundaries above one count", 1.0f, 30, { 5, 70 }, { 1, 2 }, 75, Pacing::StepEveryFrame },
    { "step every frame: long stall capped at four", 1.0f, 0, { 200 }, { 4 }, 200, Pacing::StepEveryFrame },
    { "step every frame: slow motion still waits", 0.5f, 0, { 40 }, { 0 }, 0, Pacing::StepEveryFrame },
    { "slow motion short frame waits", 0.5f, 0, { 40 }, { 0 }, 0 },
    { "slow motion carries the remainder", 0.5f, 0, { 40, 40 }, { 0, 1 }, 66 },
    { "slow motion three steps", 0.5f, 0, { 200 }, { 3 }, 198 },
    { "slow motion long stall", 0.5f, 0, { 500 }, { 4 }, 500 },
    { "stopped factor never steps", 0.0f, 0, { 500 }, { 0 }, 0 },
    { "negative factor never steps", -1.0f, 0, { 500 }, { 0 }, 0 },
    { "across the clock's wrap", 0.5f, 0xFFFFFFF0u, { 70 }, { 1 }, 66 },
    { "full speed across the clock's wrap", 1.0f, 0xFFFFFFF0u, { 10, 20 }, { 0, 1 }, 30 },
};

TEST(FrameStepCounterTest, StepsDuePerFrame)
{
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameStepCounter counter = StartedAt(c.start, c.pacing);
        u32 now = c.start;
        for (int i = 0; i < 3 && c.frames[i] != 0; ++i) {
            now += c.frames[i];
            EXPECT_EQ(counter.Advance(now, c.slowMotion), c.expectedSteps[i]) << "frame " << i;
        }
        // Unsigned subtraction gives the right distance even after a wrap: from 0xFFFFFFF0 a last
        // time of 50 is 66 ms later.
        EXPECT_EQ(counter.GetLastTime() - c.start, c.expectedLastTime);
    }
}

struct RateCase
{
    const char* name;
    // The start 0xFFFFFDEC is a multiple of 33, so that run begins on a step boundary like the
    // others; its clock wraps after 532 ms.
    u32 start;
    // One round must divide 2000 evenly, for example 17 + 17 + 16 = 50, or the run would overshoot
    // and the check of the elapsed time would fail.
    std::vector<u32> gaps; // ms between frames, repeated
    float slowMotion;
    Pacing pacing;
    // 2000 / 33 gives 60 whole steps, and half speed gives 1000 / 33 = 30. With a step every
    // frame, the frames count instead: 40 rounds of three make 120.
    int expectedSteps; // in two seconds
};

// Two seconds of frames from a step boundary: the game's speed is the clock's,
// 30 steps a second (a step is 33 ms), whatever rate the display runs at.
const RateCase kRateCases[] = {
    { "30 Hz", 0, { 33, 33, 34 }, 1.0f, Pacing::RealTime, 60 },
    { "60 Hz", 0, { 17, 17, 16 }, 1.0f, Pacing::RealTime, 60 },
    { "120 Hz", 0, { 8, 8, 9, 8, 8, 9 }, 1.0f, Pacing::RealTime, 60 },
    { "uneven frames", 0, { 7, 25, 16, 41, 11 }, 1.0f, Pacing::RealTime, 60 },
    { "60 Hz across the clock's wrap", 0xFFFFFDECu, { 17, 17, 16 }, 1.0f, Pacing::RealTime, 60 },
    { "slow motion at 30 Hz", 0, { 33, 33, 34 }, 0.5f, Pacing::RealTime, 30 },
    { "slow motion at 60 Hz", 0, { 17, 17, 16 }, 0.5f, Pacing::RealTime, 30 },
    { "a step every frame at 60 Hz", 0, { 17, 17, 16 }, 1.0f, Pacing::StepEveryFrame, 120 },
};

TEST(FrameStepCounterTest, StepsASecondFollowTheClockAtAnyDisplayRate)
{
    for (const RateCase& c : kRateCases) {
        SCOPED_TRACE(c.name);
        FrameStepCounter counter = StartedAt(c.start, c.pacing);
        u32 elapsed = 0;
        int steps = 0;
        for (size_t frame = 0; elapsed < 2000; ++frame) {
            elapsed += c.gaps[frame % c.gaps.size()];
            steps += counter.Advance(c.start + elapsed, c.slowMotion);
        }
        EXPECT_EQ(elapsed, 2000u);
        EXPECT_EQ(steps, c.expectedSteps);
    }
}

TEST(FrameStepCounterTest, FrameTimeSpansTheFramesSinceTheLastStep)
{
    // What the update pass stands for: a replay records the real time
    // between its passes, not the last display frame's.
    FrameStepCounter counter;
    counter.Start(1000, 30);
    // The next boundary after 1000 is 1023, so 1017 owes no step and records nothing. At 1034 one
    // is due, and its frame time is the full 34 ms since the start, not the last 17.
    counter.Advance(1017, 1.0f);
    EXPECT_EQ(counter.GetHistoryIndex(), 0);
    EXPECT_EQ(counter.Advance(1034, 1.0f), 1);
    EXPECT_FLOAT_EQ(counter.GetFrameTime(), 0.034f);
    EXPECT_FLOAT_EQ(counter.GetHistory()[0], 0.034f);
    EXPECT_EQ(counter.GetHistoryIndex(), 1);
}

TEST(FrameStepCounterTest, CarryStaysExactLateInTheClock)
{
    // Clock values this large have no exact float; the carry must not drift.
    FrameStepCounter counter;
    // Floats of this size are 256 apart, so a 40 ms gap would vanish if the clock were converted
    // before subtracting.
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
    // The 500 ms frame is reported as 0.2 s, but the history keeps 0.5. An entry of -1 marks a
    // slot not yet filled.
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
    // Each 40 ms frame is longer than a step, so each one records an entry. The twenty-first goes
    // into slot 0 again and leaves the index at 1.
    for (int i = 0; i < FrameStepCounter::kHistorySize + 1; ++i) {
        now += 40;
        counter.Advance(now, 1.0f);
    }
    EXPECT_EQ(counter.GetHistoryIndex(), 1);
    counter.FlushHistory();
    EXPECT_EQ(counter.GetHistoryIndex(), 0);
    for (int i = 0; i < FrameStepCounter::kHistorySize; ++i)
        EXPECT_FLOAT_EQ(counter.GetHistory()[i], -1.0f);
}

} // namespace
