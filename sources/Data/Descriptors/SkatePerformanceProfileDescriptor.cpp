/*
 * Reads a performance record and maps statistic numbers to its integers.
 */
#include "Data/Descriptors/SkatePerformanceProfileDescriptor.h"

#include "IO/DataStream/DataStream.h"

#include <cassert>

int32_t SkatePerformanceProfileDescriptor::GetStat(int k) const
{
    // Indexed by statistic, holding integer numbers that count from 1: statistic 2 is integer 5,
    // stored in m_integers[4].
    static constexpr int kIntegerOfStat[STAT_COUNT] = { 2, 1, 5, 8, 9, 7, 3, 4 };
    assert(k >= 0 && k < STAT_COUNT);
    return GetInteger(kIntegerOfStat[k]);
}

void SkatePerformanceProfileDescriptor::Read(DataStream& in)
{
    m_voiceList = in.ReadAndAllocateString();
    for (int i = 0; i < 5; ++i)
        m_integers[i] = in.ReadInt();
    // The name lies between integers 5 and 6 in the file, which splits the integers into two runs.
    m_name = in.ReadAndAllocateString();
    for (int i = 5; i < INTEGER_COUNT; ++i)
        m_integers[i] = in.ReadInt();
}
