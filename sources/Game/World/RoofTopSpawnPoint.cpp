/*
 * Fills a static table from the level's placed objects: "rooftop=3" sets entry 3, the last object
 * with a number wins, and numbers not named keep their former entry.
 */
#include "Game/World/RoofTopSpawnPoint.h"

PlacedSpawn RoofTopSpawnPoint::roofTopSpawn[kCount];

void RoofTopSpawnPoint::InitRoofTopSpawnPoints(const char* levelFile)
{
    SpawnRecordFile::ForEachPlacedObject(levelFile, [](std::string_view name, const PlacedSpawn& spawn) {
        const int index = SpawnRecordFile::IndexAfter(name, "rooftop=", kCount);
        if (index >= 0)
            roofTopSpawn[index] = spawn;
    });
}

PlacedSpawn RoofTopSpawnPoint::GetRespawnPosition(int index)
{
    return index >= 0 && index < kCount ? roofTopSpawn[index] : PlacedSpawn();
}
