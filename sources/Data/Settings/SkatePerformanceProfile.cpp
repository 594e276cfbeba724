#include "Data/Settings/SkatePerformanceProfile.h"

#include "Data/Descriptors/SkatePerformanceProfileDescriptorArray.h"

SkatePerformanceProfile::SkatePerformanceProfile(const char* file, int index, const char* version)
{
    static const int INTEGER_OF_STAT[STAT_COUNT] = { 2, 1, 5, 8, 9, 7, 3, 4 };
    const SkatePerformanceProfileDescriptorArray profiles(file);
    if (const SkatePerformanceProfileDescriptor* record = profiles.Get(index)) {
        for (int i = 0; i < STAT_COUNT; ++i)
            m_stats[i] = record->GetInteger(INTEGER_OF_STAT[i]);
    }
    m_header.SetHeader(version, RECORD_SIZE);
}
