#pragma once
// The performance figures of a wheel set, from "./SkateboardWheelPerformanceProfile.gmap".

#include "Data/Settings/SkatePerformanceProfile.h"

class SkateboardWheelsProfile : public SkatePerformanceProfile
{
public:
    static constexpr char SKATEBOARD_WHEELS_PROFILE_VERSION[] = "0.0.1";

    explicit SkateboardWheelsProfile(int i)
        : SkatePerformanceProfile("./SkateboardWheelPerformanceProfile.gmap", i, SKATEBOARD_WHEELS_PROFILE_VERSION)
    {
    }
};
