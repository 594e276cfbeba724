/*
 * Feeds the engine timer from a static millisecond count through Read, which needs no object. The
 * constructor sets the count before installing Read.
 */
#include "support/ManualClock.h"

#include "os/Timer.h"

#include <cassert>

namespace testsupport {

engine::u32 ManualClock::s_now = 0;

namespace {
// Guards the shared count: set by the constructor, cleared by the destructor for the next clock.
bool s_installed = false;
}

ManualClock::ManualClock(engine::u32 realMs, engine::u32 virtualMs)
{
    assert(!s_installed && "one manual clock at a time");
    s_installed = true;
    s_now = realMs;
    engine::os::Timer::setRealTimeSource(&Read);
    engine::os::Timer::setTime(virtualMs);
}

ManualClock::~ManualClock()
{
    engine::os::Timer::setRealTimeSource(nullptr);
    s_installed = false;
}

void ManualClock::Advance(engine::u32 ms)
{
    s_now += ms;
    // Ticks after the count has moved, so the timer sees the new time.
    engine::os::Timer::tick();
}

engine::u32 ManualClock::Now() const
{
    return engine::os::Timer::getRealTime();
}

engine::u32 ManualClock::Virtual() const
{
    return engine::os::Timer::getTime();
}

engine::u32 ManualClock::Read()
{
    return s_now;
}

} // namespace testsupport
