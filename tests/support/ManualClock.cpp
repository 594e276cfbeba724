#include "support/ManualClock.h"

#include <cassert>

namespace testsupport {

uint32_t ManualClock::s_now = 0;

namespace {
bool s_installed = false;
}

ManualClock::ManualClock(uint32_t startMs)
{
    assert(!s_installed && "one manual clock at a time");
    s_installed = true;
    s_now = startMs;
    engine::os::Timer::setRealTimeSource(&ManualClock::Read);
}

ManualClock::~ManualClock()
{
    engine::os::Timer::setRealTimeSource(nullptr);
    s_installed = false;
}

} // namespace testsupport
