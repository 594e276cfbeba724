#pragma once
// Drives the engine clock's real time by hand while it lives (one at a time);
// the system clock comes back when it goes. It starts far from 0 so that
// "never" stamps (0) lie well in the past.

#include "os/Timer.h"

#include <cstdint>

namespace testsupport {

class ManualClock
{
public:
    static constexpr uint32_t kStart = 1000000;

    explicit ManualClock(uint32_t startMs = kStart);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Set(uint32_t ms) { s_now = ms; }
    void Advance(uint32_t ms) { s_now += ms; }
    uint32_t Now() const { return s_now; }

private:
    static engine::u32 Read() { return s_now; }

    static uint32_t s_now;
};

} // namespace testsupport
