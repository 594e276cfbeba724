#pragma once

// The engine clock driven by hand: real time comes from this object while it
// lives, and Advance moves real time and the virtual time with it (at the
// clock's speed, as a frame's tick does). One at a time. Real time starts far
// from 0 so that "never" stamps (0) lie well in the past.

#include "EngineTypes.h"

namespace testsupport {

class ManualClock
{
public:
    static constexpr engine::u32 kStart = 1000000;

    explicit ManualClock(engine::u32 realMs = kStart, engine::u32 virtualMs = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(engine::u32 ms);
    engine::u32 Now() const;
    engine::u32 Virtual() const;

private:
    static engine::u32 Read();
    static engine::u32 s_now;
};

} // namespace testsupport
