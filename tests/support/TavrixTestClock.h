#pragma once
// Drives the player-service client's clocks for a test: the millisecond
// clock stands still until advanced, and the wall clock reads a chosen local
// date. Both are restored at destruction.

#include <cstdint>
#include <ctime>

namespace testsupport {

class TavrixTestClock
{
public:
    TavrixTestClock();
    ~TavrixTestClock();
    TavrixTestClock(const TavrixTestClock&) = delete;
    TavrixTestClock& operator=(const TavrixTestClock&) = delete;

    void advance(int64_t milliseconds);
    // Every later read of the clock first moves it on by this much (0 stops it
    // again), so a wait that polls the clock runs out at its first check.
    void setStepPerRead(int64_t milliseconds);
    int64_t now() const;
    // Noon of the given day of the year (0 for the first of January) of a
    // year counted from 1900, local time.
    void setDate(int yearsSince1900, int dayOfYear);
};

} // namespace testsupport
