#pragma once
// Where each challenge starts, by challenge id (0 to 41), read from the
// placed objects whose names hold "challengeid=" n; and where the running
// challenge finishes, which its script sets.

#include "Game/World/SpawnRecord.h"

class ChallengeSpawnPoint
{
public:
    static constexpr int kCount = 42;

    // Empties every entry (id -1, zeros).
    static void ResetSpawnPoints();
    // A later file overwrites the entries it names again.
    static void InitSpawnPoints(const char* levelFile);
    // An empty record outside 0 to 41.
    static SpawnRecord GetChallengeSpawn(int id);
    // Position and angles; the finish record's id stays.
    static void SetChallengeFinishSpawn(engine::core::vector3df position, float x, float y, float z);
    static SpawnRecord GetChallengeFinishSpawn() { return m_finishSpawnPoint; }

    static SpawnRecord points[kCount];
    static SpawnRecord m_finishSpawnPoint;
};
