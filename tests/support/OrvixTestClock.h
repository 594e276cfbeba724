#pragma once
// Drives the overlay's one time source for a test: it stands still until
// advanced, and is restored at destruction.

#include <cstdint>

namespace testsupport {

class OrvixTestClock
{
public:
    OrvixTestClock();
    ~OrvixTestClock();
    OrvixTestClock(const OrvixTestClock&) = delete;
    OrvixTestClock& operator=(const OrvixTestClock&) = delete;

    void advance(int64_t milliseconds);
    // Every later read of the clock first moves it on by this much (0 stops it
    // again), so a wait that polls the clock runs out at its first check.
    void setStepPerRead(int64_t milliseconds);
    void setMicroseconds(int64_t microseconds);
};

} // namespace testsupport
