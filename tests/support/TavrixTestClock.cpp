/*
 * Replaces the client's two time sources with functions reading process-wide atomics, so a test
 * sets the time instead of waiting for it. The constructor resets the values before installing the
 * sources. As the state is shared, a second live clock would overwrite the first.
 */
#include "support/TavrixTestClock.h"

#include "online/TavrixClock.h"

#include <atomic>

namespace testsupport {

namespace {

std::atomic<int64_t> s_milliseconds{ 1000000 };
std::atomic<int64_t> s_stepPerRead{ 0 };
std::atomic<std::time_t> s_wall{ 0 };

int64_t ManualMilliseconds()
{
    // The step is added before returning: from 1000000 with a step of 50, the first read gives
    // 1000050.
    return s_milliseconds += s_stepPerRead;
}

std::time_t ManualWall()
{
    return s_wall;
}

} // namespace

TavrixTestClock::TavrixTestClock()
{
    s_milliseconds = 1000000;
    s_stepPerRead = 0;
    s_wall = std::time(nullptr);
    TavrixClock::SetMillisecondSource(ManualMilliseconds);
    TavrixClock::SetWallSource(ManualWall);
}

TavrixTestClock::~TavrixTestClock()
{
    TavrixClock::SetMillisecondSource(nullptr);
    TavrixClock::SetWallSource(nullptr);
}

void TavrixTestClock::advance(int64_t milliseconds)
{
    s_milliseconds += milliseconds;
}

void TavrixTestClock::setStepPerRead(int64_t milliseconds)
{
    s_stepPerRead = milliseconds;
}

int64_t TavrixTestClock::now() const
{
    return s_milliseconds;
}

void TavrixTestClock::setDate(int yearsSince1900, int dayOfYear)
{
    std::tm date{};
    date.tm_year = yearsSince1900;
    date.tm_mon = 0;
    // Day 40 gives January 41, which becomes 10 February.
    date.tm_mday = 1 + dayOfYear; // mktime carries the days into the months
    date.tm_hour = 12;
    date.tm_isdst = -1;
    s_wall = std::mktime(&date);
}

} // namespace testsupport
