#pragma once
// The top and the bottom of the mega ramp of the helicopter ride: placed
// objects named with "megaRamp" (the top) and "recoverMegaRamp" (the
// bottom); a later record replaces an earlier one.

#include "Game/World/SpawnRecord.h"

class HelicopterSpawnPoint
{
public:
    static void InitHelicopterSpawnPoints(const char* levelFile);
    static PlacedSpawn GetHelicopterUp() { return helicopterUp; }
    static PlacedSpawn GetHelicopterDown() { return helicopterDown; }

    static PlacedSpawn helicopterUp;
    static PlacedSpawn helicopterDown;
};
