#pragma once
// The roof tops of the level, by number (0 to 9): placed objects named with
// "rooftop=" n.

#include "Game/World/SpawnRecord.h"

class RoofTopSpawnPoint
{
public:
    static constexpr int kCount = 10;

    static void InitRoofTopSpawnPoints(const char* levelFile);
    // Zeros outside 0 to 9.
    static PlacedSpawn GetRespawnPosition(int index);

    static PlacedSpawn roofTopSpawn[kCount];
};
