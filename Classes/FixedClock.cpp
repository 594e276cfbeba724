/*
 * Feeds three clocks from one static microsecond count, each adding its own start value and
 * converting to its own unit, so they cannot drift apart.
 */
#include "FixedClock.h"

#include "base/tu_timer.h"
#include "os/Timer.h"
#include "platform/runloop/RunLoop.h"

#include <cassert>
#include <cmath>

int64_t FixedClock::s_elapsedUs = 0;

FixedClock::FixedClock()
{
    s_elapsedUs = 0;
    engine::os::Timer::setRealTimeSource(&engineMs);
    swfplayer::tu_timer::set_clock_source(&flashUs);
    platform::RunLoop::setClockSource(&loopSeconds);
}

FixedClock::~FixedClock()
{
    engine::os::Timer::setRealTimeSource(nullptr);
    swfplayer::tu_timer::set_clock_source(nullptr);
    platform::RunLoop::setClockSource(nullptr);
}

void FixedClock::advance(double seconds)
{
    assert(seconds >= 0.0);
    // A step of 1/60 s adds 16667 microseconds.
    if (seconds > 0.0)
        s_elapsedUs += static_cast<int64_t>(std::ceil(seconds * 1e6));
}

uint32_t FixedClock::engineMs()
{
    // Dividing the total keeps fractions: three such steps make 50001 microseconds, hence 50 ms,
    // not 48.
    return ENGINE_START_MS + static_cast<uint32_t>(s_elapsedUs / 1000);
}

int64_t FixedClock::flashUs()
{
    return FLASH_START_US + s_elapsedUs;
}

double FixedClock::loopSeconds()
{
    return LOOP_START_S + static_cast<double>(s_elapsedUs) / 1e6;
}
