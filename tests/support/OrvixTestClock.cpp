/*
 * Puts a hand-driven counter in place of the overlay's time source. The state is static and
 * atomic, so only one clock should live at a time, and each new one resets it.
 */
#include "support/OrvixTestClock.h"

#include "NEW_STYLE_Game/OVQPlatform.h"

#include <atomic>

namespace testsupport {

namespace {

constexpr int64_t kStart = 1000000000;
std::atomic<int64_t> s_microseconds{ kStart };
std::atomic<int64_t> s_stepPerRead{ 0 };

int64_t ManualMicroseconds()
{
    // The addition returns the new value: with a 5 ms step, the first read gives 1000005000.
    return s_microseconds += s_stepPerRead;
}

} // namespace

OrvixTestClock::OrvixTestClock()
{
    s_microseconds = kStart;
    s_stepPerRead = 0;
    orvix::OVQSetTimeSource(ManualMicroseconds);
}

OrvixTestClock::~OrvixTestClock()
{
    orvix::OVQSetTimeSource(nullptr);
}

void OrvixTestClock::advance(int64_t milliseconds)
{
    s_microseconds += milliseconds * 1000;
}

void OrvixTestClock::setStepPerRead(int64_t milliseconds)
{
    s_stepPerRead = milliseconds * 1000;
}

void OrvixTestClock::setMicroseconds(int64_t microseconds)
{
    s_microseconds = microseconds;
}

} // namespace testsupport
