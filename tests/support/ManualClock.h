#pragma once
// The engine clock driven by hand: real time comes from this object while
// it lives, and Advance moves real time and the virtual time with it (at
// the clock's speed, as a frame's tick does). One at a time.

#include "EngineTypes.h"

namespace testsupport {

class ManualClock
{
public:
    explicit ManualClock(engine::u32 realMs = 1000, engine::u32 virtualMs = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(engine::u32 ms);
    engine::u32 Real() const;
    engine::u32 Virtual() const;

private:
    static engine::u32 Now();
    static engine::u32 s_now;
};

} // namespace testsupport
