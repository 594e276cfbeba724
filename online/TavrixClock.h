#pragma once
// The clocks of the player-service client: a 64-bit monotonic millisecond
// clock for every time-out (it never wraps, unlike GetMSTime), and the wall
// clock whose local date ages the configuration cache. Both sources are
// replaceable so that tests can drive them; null restores the system's.

#include <cstdint>
#include <ctime>

class TavrixClock
{
public:
    using MillisecondSource = int64_t (*)();
    using WallSource = std::time_t (*)();

    static int64_t NowMs();
    static std::time_t WallNow();

    static void SetMillisecondSource(MillisecondSource source);
    static void SetWallSource(WallSource source);
};
