#pragma once
// The performance figures of a character or board part: eight values taken
// from one record of a performance-profile descriptor file.

#include "Data/Descriptors/SkatePerformanceProfileDescriptor.h"
#include "Data/Settings/StorageData.h"

#include <cstdint>

class SkatePerformanceProfile
{
public:
    static constexpr char SKATE_PERFORMANCE_PROFILE_VERSION[] = "0.0.1";
    static constexpr int RECORD_SIZE = 52;
    static constexpr int STAT_COUNT = SkatePerformanceProfileDescriptor::STAT_COUNT;

    // Record `index` of the file; every value 0 when there is none.
    SkatePerformanceProfile(const char* file, int index, const char* version);

    StorageData m_header;
    // The record's statistics 0 to 7 (SkatePerformanceProfileDescriptor::GetStat).
    int32_t m_stats[STAT_COUNT] = {};
};
static_assert(StorageData::HEADER_SIZE + 4 * SkatePerformanceProfile::STAT_COUNT ==
              SkatePerformanceProfile::RECORD_SIZE);
