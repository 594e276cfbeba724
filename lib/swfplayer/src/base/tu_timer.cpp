/*
 * Reads the time from a replaceable microsecond clock and splits given times into local calendar
 * fields. Only get_ticks and get_systime consult s_clock; the field functions work on the seconds
 * passed in, through local_time.
 */
#include "base/tu_timer.h"

#include <sys/time.h>
#include <ctime>

namespace swfplayer {
namespace tu_timer {

namespace {

int64_t system_clock_microseconds()
{
    timeval now;
    gettimeofday(&now, nullptr);
    // Widened before the multiplication, which would overflow a 32-bit time_t.
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

clock_source s_clock = system_clock_microseconds;

std::tm local_time(int64_t t)
{
    const time_t seconds = static_cast<time_t>(t);
    std::tm fields{};
    // Fills the caller's own structure instead of the static one localtime shares between calls.
    localtime_r(&seconds, &fields);
    return fields;
}

} // namespace

void set_clock_source(clock_source clock)
{
    s_clock = clock ? clock : system_clock_microseconds;
}

uint64_t get_ticks()
{
    // Division drops the remainder: 1999999 microseconds are 1999 milliseconds here and 1 second
    // in get_systime.
    return static_cast<uint64_t>(s_clock() / 1000);
}

int64_t get_systime()
{
    return s_clock() / 1000000;
}

int64_t get_time(int64_t t)
{
    return t * 1000;
}

int get_milli(int64_t)
{
    return 0;
}

int get_year(int64_t t)
{
    return local_time(t).tm_year;
}

int get_fullyear(int64_t t)
{
    return local_time(t).tm_year + 1900;
}

int get_month(int64_t t)
{
    return local_time(t).tm_mon;
}

int get_date(int64_t t)
{
    return local_time(t).tm_mday;
}

int get_day(int64_t t)
{
    return local_time(t).tm_wday;
}

int get_hours(int64_t t)
{
    return local_time(t).tm_hour;
}

int get_minutes(int64_t t)
{
    return local_time(t).tm_min;
}

int get_seconds(int64_t t)
{
    return local_time(t).tm_sec;
}

} // namespace tu_timer
} // namespace swfplayer
