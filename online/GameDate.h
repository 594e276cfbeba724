#pragma once
// A local calendar date as the C library's broken-down time gives it.

struct GameDate
{
    int year = 0; // years since 1900
    int day = 0; // day of the year, 0 for the first of January
};
