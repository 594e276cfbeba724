#pragma once
// The virtual clock of a reproducible run (--fixed-time): while it lives,
// the engine's real time, the Flash player's clock and the run loop's all
// read it instead of the system, and it moves only when advanced (by the
// view's frame interval before each turn of the loop). The run then
// depends on its frames alone, not on how fast the machine is, and the
// random sequences stirred by the start time start alike. One at a time.

#include <cstdint>

class FixedClock
{
public:
    // The Flash clock's start: 2026-01-01 00:00:00 UTC, in microseconds.
    static constexpr int64_t FLASH_START_US = 1767225600LL * 1000000;
    // The engine's and the run loop's starts, far from 0, where "never"
    // stamps lie.
    static constexpr uint32_t ENGINE_START_MS = 1000000;
    static constexpr double LOOP_START_S = 1000.0;

    FixedClock();
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    // Moves every clock on by the seconds, rounded up to a microsecond so
    // that a timer of that interval is always due.
    void advance(double seconds);
    // Microseconds since the clock started.
    int64_t elapsed() const { return s_elapsedUs; }

private:
    static uint32_t engineMs();
    static int64_t flashUs();
    static double loopSeconds();

    static int64_t s_elapsedUs;
};
