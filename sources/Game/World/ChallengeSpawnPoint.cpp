/*
 * Holds the challenge start table and the finish record in statics shared by all callers. Loading
 * a level writes only the ids its objects name, so ResetSpawnPoints has to run first if entries of
 * an earlier level must not remain; it leaves the finish record untouched.
 */
#include "Game/World/ChallengeSpawnPoint.h"

SpawnRecord ChallengeSpawnPoint::points[kCount];
SpawnRecord ChallengeSpawnPoint::m_finishSpawnPoint;

void ChallengeSpawnPoint::ResetSpawnPoints()
{
    for (SpawnRecord& point : points)
        point = SpawnRecord();
}

void ChallengeSpawnPoint::InitSpawnPoints(const char* levelFile)
{
    SpawnRecordFile::ForEachPlacedObject(levelFile, [](std::string_view name, const PlacedSpawn& spawn) {
        // A negative result means there is no usable id. Id 7 fills points[7] and is stored in it
        // too, which sets it apart from an empty entry's -1.
        const int id = SpawnRecordFile::IndexAfter(name, "challengeid=", kCount);
        if (id >= 0)
            points[id] = SpawnRecord{ id, spawn.position, spawn.rotation };
    });
}

SpawnRecord ChallengeSpawnPoint::GetChallengeSpawn(int id)
{
    return id >= 0 && id < kCount ? points[id] : SpawnRecord();
}

void ChallengeSpawnPoint::SetChallengeFinishSpawn(engine::core::vector3df position, float x, float y, float z)
{
    m_finishSpawnPoint.position = position;
    m_finishSpawnPoint.rotation.set(x, y, z);
}
