/*
 * Tests the engine clock, which turns real milliseconds into virtual time at ticks, scaled by a
 * speed and held by a stop count. The fixture replaces the real time source with a counter that
 * the tests advance by hand, so the expected times are exact. The clock is static state, so SetUp
 * resets its stop count, speed and time, and TearDown puts the default source back.
 */
#include "CTimer.h"
#include "os/Timer.h"

#include <gtest/gtest.h>

#include <sys/time.h>

using engine::u32;
using engine::os::Timer;

namespace {

u32 s_now = 0;

u32 fakeRealTime()
{
    return s_now;
}

// Drives the engine clock from a fake real time that starts at 5000 ms.
class EngineClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_now = 5000;
        Timer::setRealTimeSource(fakeRealTime);
        Timer::VirtualTimerStopCounter = 0;
        Timer::VirtualTimerSpeed = 1.0f;
        Timer::initTimer();
        Timer::setTime(0);
    }
    void TearDown() override { Timer::setRealTimeSource(nullptr); }

    static void advanceAndTick(u32 ms)
    {
        s_now += ms;
        Timer::tick();
    }
};

} // namespace

TEST_F(EngineClock, SpeedScalesVirtualTimeAtTicks)
{
    Timer::setSpeed(2.0f);
    advanceAndTick(100);
    EXPECT_EQ(Timer::getTime(), 200u);
    advanceAndTick(100);
    EXPECT_EQ(Timer::getTime(), 400u);

    Timer::setSpeed(0.0f);
    advanceAndTick(100);
    EXPECT_EQ(Timer::getTime(), 400u);

    // A negative speed is clamped to zero, so virtual time cannot run backwards.
    Timer::setSpeed(-1.0f);
    EXPECT_EQ(Timer::getSpeed(), 0.0f);

    Timer::setSpeed(0.5f);
    advanceAndTick(100);
    EXPECT_EQ(Timer::getTime(), 450u);
}

TEST_F(EngineClock, VirtualTimeMovesOnlyAtTicks)
{
    advanceAndTick(40);
    const u32 atTick = Timer::getTime();
    EXPECT_EQ(atTick, 40u);
    // These 500 ms show at once in real time (5000 + 40 + 500) but reach virtual time with the
    // next tick, which adds 500 + 1 to the 40.
    s_now += 500;
    EXPECT_EQ(Timer::getTime(), atTick);
    EXPECT_EQ(Timer::getRealTime(), 5540u);

    const u32 ticks = Timer::TickCount;
    advanceAndTick(1);
    EXPECT_EQ(Timer::TickCount, ticks + 1);
    EXPECT_EQ(Timer::getTime(), 541u);
}

TEST_F(EngineClock, SpeedChangeIgnoresRealTimeSinceTheLastTick)
{
    advanceAndTick(100);
    s_now += 50; // not yet ticked
    // Setting a speed, even the same one, measures afresh from now, so the 50 ms are dropped: 100
    // + 10, not 160.
    Timer::setSpeed(1.0f);
    advanceAndTick(10);
    EXPECT_EQ(Timer::getTime(), 110u);
}

TEST_F(EngineClock, StopsNestAndResumeFromTheFirstStop)
{
    advanceAndTick(100);
    Timer::stopTimer();
    advanceAndTick(100);
    Timer::stopTimer();
    Timer::startTimer();
    EXPECT_TRUE(Timer::isStopped());
    advanceAndTick(100);
    EXPECT_EQ(Timer::getTime(), 100u);

    // This second start balances the first stop. The 200 ms ticked while stopped are not made up:
    // 100 + 30.
    Timer::startTimer();
    EXPECT_FALSE(Timer::isStopped());
    advanceAndTick(30);
    EXPECT_EQ(Timer::getTime(), 130u);
}

TEST_F(EngineClock, StartWithoutStopCountsAsStopped)
{
    Timer::startTimer();
    EXPECT_TRUE(Timer::isStopped());
    Timer::stopTimer();
    EXPECT_FALSE(Timer::isStopped());
}

TEST_F(EngineClock, TimerObjectsShareTheOneClock)
{
    engine::CTimer* a = new engine::CTimer;
    engine::CTimer* b = new engine::CTimer;
    a->setSpeed(3.0f);
    a->tick();
    b->stop();
    EXPECT_TRUE(a->isStopped());
    EXPECT_EQ(b->getSpeed(), 3.0f);
    b->start();
    s_now += 10;
    b->tick();
    EXPECT_EQ(a->getTime(), 30u);
    a->setTime(7);
    EXPECT_EQ(b->getTime(), 7u);
    EXPECT_EQ(a->getRealTime(), s_now);
    a->drop();
    b->drop();
}

TEST(EngineClockSource, DefaultsToTheSystemClock)
{
    Timer::setRealTimeSource(nullptr);
    timeval now;
    gettimeofday(&now, nullptr);
    // The expected value is read first: if it were the later of the two, the unsigned difference
    // would wrap to a huge number.
    const u32 expected = u32(now.tv_sec) * 1000u + u32(now.tv_usec / 1000);
    EXPECT_LT(Timer::getRealTime() - expected, 1000u);
}
