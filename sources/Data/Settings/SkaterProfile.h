#pragma once
// The performance figures of a character, from "./SkaterPerformanceProfile.gmap".

#include "Data/Settings/SkatePerformanceProfile.h"

class SkaterProfile : public SkatePerformanceProfile
{
public:
    static constexpr char SKATER_PROFILE_VERSION[] = "0.0.1";

    explicit SkaterProfile(int i)
        : SkatePerformanceProfile("./SkaterPerformanceProfile.gmap", i, SKATER_PROFILE_VERSION)
    {
    }
};
