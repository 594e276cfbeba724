/*
 * Serves both times through function pointers held in atomics. NowMs and WallNow load the pointer
 * and call it on every reading, so a newly set source counts from the next reading on.
 */
#include "online/TavrixClock.h"

#include <atomic>

namespace {

int64_t SystemMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened before the multiplication, so the product is formed in 64 bits.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::time_t SystemWallTime()
{
    return std::time(nullptr);
}

// Read by look-up threads too, so the sources are atomic.
std::atomic<TavrixClock::MillisecondSource> s_milliseconds{ SystemMilliseconds };
std::atomic<TavrixClock::WallSource> s_wall{ SystemWallTime };

} // namespace

int64_t TavrixClock::NowMs()
{
    return s_milliseconds.load()();
}

std::time_t TavrixClock::WallNow()
{
    return s_wall.load()();
}

void TavrixClock::SetMillisecondSource(MillisecondSource source)
{
    s_milliseconds = source ? source : SystemMilliseconds;
}

void TavrixClock::SetWallSource(WallSource source)
{
    s_wall = source ? source : SystemWallTime;
}
