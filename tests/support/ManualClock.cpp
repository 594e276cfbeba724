#include "support/ManualClock.h"

#include "os/Timer.h"

namespace testsupport {

engine::u32 ManualClock::s_now = 0;

ManualClock::ManualClock(engine::u32 realMs, engine::u32 virtualMs)
{
    s_now = realMs;
    engine::os::Timer::setRealTimeSource(&Now);
    engine::os::Timer::setTime(virtualMs);
}

ManualClock::~ManualClock()
{
    engine::os::Timer::setRealTimeSource(nullptr);
}

void ManualClock::Advance(engine::u32 ms)
{
    s_now += ms;
    engine::os::Timer::tick();
}

engine::u32 ManualClock::Real() const
{
    return engine::os::Timer::getRealTime();
}

engine::u32 ManualClock::Virtual() const
{
    return engine::os::Timer::getTime();
}

engine::u32 ManualClock::Now()
{
    return s_now;
}

} // namespace testsupport
