/*
 * Keeps a virtual clock that can be stopped, set and scaled against a real one. Real time is
 * sampled by tick, so getTime gives the same value between ticks; changes of state first rebase
 * the clock on its current virtual time.
 */
#include "os/Timer.h"

#include <sys/time.h>

namespace engine {
namespace os {

namespace {

u32 systemRealTime()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return u32(now.tv_sec) * 1000u + u32(now.tv_usec / 1000);
}

Timer::RealTimeSource s_realTimeSource = systemRealTime;

} // namespace

u32 Timer::StaticTime = 0;
u32 Timer::StartRealTime = 0;
u32 Timer::LastVirtualTime = 0;
f32 Timer::VirtualTimerSpeed = 1.0f;
s32 Timer::VirtualTimerStopCounter = 0;
u32 Timer::TickCount = 0;

void Timer::setRealTimeSource(RealTimeSource source)
{
    s_realTimeSource = source ? source : systemRealTime;
}

u32 Timer::getRealTime()
{
    return s_realTimeSource();
}

void Timer::initTimer()
{
    StaticTime = StartRealTime = getRealTime();
}

void Timer::tick()
{
    StaticTime = getRealTime();
    ++TickCount;
}

u32 Timer::getTime()
{
    if (isStopped())
        return LastVirtualTime;
    // From a base of 1000, 500 real milliseconds at speed 2 give 2000. The unsigned difference
    // survives one wrap of the millisecond count.
    return LastVirtualTime + u32(f32(StaticTime - StartRealTime) * VirtualTimerSpeed);
}

void Timer::setTime(u32 time)
{
    StaticTime = StartRealTime = getRealTime();
    LastVirtualTime = time;
}

void Timer::stopTimer()
{
    // Stops nest; only the first one freezes the time.
    if (!isStopped())
        LastVirtualTime = getTime();
    --VirtualTimerStopCounter;
}

void Timer::startTimer()
{
    // Rebasing leaves out the real time spent stopped.
    if (++VirtualTimerStopCounter == 0)
        setTime(LastVirtualTime);
}

bool Timer::isStopped()
{
    return VirtualTimerStopCounter != 0;
}

void Timer::setSpeed(f32 speed)
{
    // Must precede the new speed, which would otherwise rescale time already elapsed.
    setTime(getTime());
    VirtualTimerSpeed = speed < 0.0f ? 0.0f : speed;
}

f32 Timer::getSpeed()
{
    return VirtualTimerSpeed;
}

void Timer::reset()
{
    s_realTimeSource = systemRealTime;
    StaticTime = StartRealTime = LastVirtualTime = TickCount = 0;
    VirtualTimerSpeed = 1.0f;
    VirtualTimerStopCounter = 0;
}

} // namespace os
} // namespace engine
