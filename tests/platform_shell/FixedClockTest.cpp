// The virtual clock of a reproducible run: the engine's, the Flash player's
// and the run loop's clocks read it and move together, a frame timer fires
// once for each frame interval it advances, and the system clocks come back
// when it goes.

#include "FixedClock.h"

#include "base/tu_timer.h"
#include "os/Timer.h"
#include "platform/runloop/RepeatingTimer.h"
#include "platform/runloop/RunLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedClock, EveryClockReadsItAndMovesByWhatItAdvances)
{
    FixedClock clock;
    EXPECT_EQ(engine::os::Timer::getRealTime(), FixedClock::ENGINE_START_MS);
    EXPECT_EQ(swfplayer::tu_timer::get_ticks(), uint64_t(FixedClock::FLASH_START_US / 1000));
    EXPECT_EQ(swfplayer::tu_timer::get_systime(), FixedClock::FLASH_START_US / 1000000);
    EXPECT_DOUBLE_EQ(platform::RunLoop::now(), FixedClock::LOOP_START_S);

    clock.advance(0.25);
    clock.advance(0.0);
    EXPECT_EQ(clock.elapsed(), 250000);
    EXPECT_EQ(engine::os::Timer::getRealTime(), FixedClock::ENGINE_START_MS + 250);
    EXPECT_EQ(swfplayer::tu_timer::get_ticks(), uint64_t(FixedClock::FLASH_START_US / 1000 + 250));
    EXPECT_DOUBLE_EQ(platform::RunLoop::now(), FixedClock::LOOP_START_S + 0.25);
}

// A sixtieth of a second is no whole number of microseconds: rounded up,
// each advance makes the view's timer due, so no frame is skipped or doubled.
TEST(FixedClock, TheFrameTimerFiresOnceForEachFrameAdvanced)
{
    FixedClock clock;
    platform::RunLoop loop;
    int fires = 0;
    const double interval = 1.0 / 60.0;
    platform::RepeatingTimer timer(loop, interval, [&] { ++fires; });
    for (int frame = 1; frame <= 2000; ++frame) {
        clock.advance(interval);
        loop.runOnce(0.0);
        ASSERT_EQ(fires, frame);
    }
    loop.runOnce(0.0);
    EXPECT_EQ(fires, 2000) << "time stands still between advances";
}

TEST(FixedClock, TheSystemClocksComeBackWhenItGoes)
{
    {
        FixedClock clock;
        clock.advance(10.0);
    }
    EXPECT_NE(swfplayer::tu_timer::get_systime(), FixedClock::FLASH_START_US / 1000000 + 10);
    EXPECT_NE(platform::RunLoop::now(), FixedClock::LOOP_START_S + 10.0);
    EXPECT_NE(engine::os::Timer::getRealTime(), FixedClock::ENGINE_START_MS + 10000);
}

} // namespace
