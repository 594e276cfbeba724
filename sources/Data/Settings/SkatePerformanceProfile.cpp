/*
 * Builds a storable profile from one record of a profile file, under a header of the given
 * version.
 */
#include "Data/Settings/SkatePerformanceProfile.h"

#include "Data/Descriptors/SkatePerformanceProfileDescriptorArray.h"

SkatePerformanceProfile::SkatePerformanceProfile(const char* file, int index, const char* version)
{
    // The array lasts only for this constructor, so the figures are copied out. An index outside
    // the file leaves m_stats as it was initialised.
    const SkatePerformanceProfileDescriptorArray profiles(file);
    if (const SkatePerformanceProfileDescriptor* record = profiles.Get(index)) {
        for (int i = 0; i < STAT_COUNT; ++i)
            m_stats[i] = record->GetStat(i);
    }
    m_header.SetHeader(version, RECORD_SIZE);
}
