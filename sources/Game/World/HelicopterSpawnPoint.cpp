/*
 * Finds both ends of the mega ramp in one pass over a level's placed objects; an end the file does
 * not name keeps its earlier value.
 */
#include "Game/World/HelicopterSpawnPoint.h"

PlacedSpawn HelicopterSpawnPoint::helicopterUp;
PlacedSpawn HelicopterSpawnPoint::helicopterDown;

void HelicopterSpawnPoint::InitHelicopterSpawnPoints(const char* levelFile)
{
    SpawnRecordFile::ForEachPlacedObject(levelFile, [](std::string_view name, const PlacedSpawn& spawn) {
        // Case counts: "recoverMegaRamp" does not hold "megaRamp".
        if (name.find("megaRamp") != std::string_view::npos)
            helicopterUp = spawn;
        // Tested on its own, so a name holding both strings sets both ends.
        if (name.find("recoverMegaRamp") != std::string_view::npos)
            helicopterDown = spawn;
    });
}
