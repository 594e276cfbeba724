/*
 * Binds the deck file's name and version to the base constructor, so the caller picks only the
 * record index; no state is added.
 */
#pragma once
// The performance figures of a deck, from "./SkateboardDeckPerformanceProfile.gmap".

#include "Data/Settings/SkatePerformanceProfile.h"

class SkateboardDeckProfile : public SkatePerformanceProfile
{
public:
    static constexpr char SKATEBOARD_DECK_PROFILE_VERSION[] = "0.0.1";

    explicit SkateboardDeckProfile(int i)
        : SkatePerformanceProfile("./SkateboardDeckPerformanceProfile.gmap", i, SKATEBOARD_DECK_PROFILE_VERSION)
    {
    }
};
