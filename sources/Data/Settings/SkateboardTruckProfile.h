/*
 * Passes record index i to the base constructor with the truck file's name and version; the header
 * and statistics are inherited unchanged.
 */
#pragma once
// The performance figures of a truck, from "./SkateboardTruckPerformanceProfile.gmap".

#include "Data/Settings/SkatePerformanceProfile.h"

class SkateboardTruckProfile : public SkatePerformanceProfile
{
public:
    static constexpr char SKATEBOARD_TRUCK_PROFILE_VERSION[] = "0.0.1";

    explicit SkateboardTruckProfile(int i)
        : SkatePerformanceProfile("./SkateboardTruckPerformanceProfile.gmap", i, SKATEBOARD_TRUCK_PROFILE_VERSION)
    {
    }
};
