#pragma once

#include <cstdint>

namespace swfplayer {

// Clock and calendar behind frame timing and the script Date class. A time
// value is a count of seconds since the epoch.
namespace tu_timer {

// Microseconds since the epoch; tests install their own to control time.
using clock_source = int64_t (*)();

// Installs a clock; null restores the system clock.
void set_clock_source(clock_source clock);

// Milliseconds since the epoch, in 64 bits so the count never wraps.
uint64_t get_ticks();
// Seconds since the epoch.
int64_t get_systime();

// The script Date value of t in milliseconds (always a whole second).
int64_t get_time(int64_t t);
// Always 0: a Date holds whole seconds.
int get_milli(int64_t t);

// Fields of the local time of t.
int get_year(int64_t t); // years since 1900
int get_fullyear(int64_t t); // the year
int get_month(int64_t t); // 0 to 11
int get_date(int64_t t); // day of the month, 1 to 31
int get_day(int64_t t); // day of the week, 0 (Sunday) to 6
int get_hours(int64_t t);
int get_minutes(int64_t t);
int get_seconds(int64_t t);

} // namespace tu_timer
} // namespace swfplayer
