// Where the skater is put back: the static spawn tables read at
// construction, the spawn zones of the current area with their respawn
// nodes, and the targets of the flying-bullet challenges.

#include "Game/World/WorldManager.h"

#include "Game/Skate/ISkater.h"
#include "Game/World/ChallengeSpawnPoint.h"
#include "Game/World/HelicopterSpawnPoint.h"
#include "Game/World/RoofTopSpawnPoint.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/World.h"
#include "scene/ISceneNode.h"

using engine::core::vector3df;
using engine::scene::ISceneNode;

namespace {

// Levels whose challenge spawn points InitSpawnTables() loads, in this order.
const char* const kChallengeLevels[] = {
    "./wonderland.gmap",    "./background.gmap",    "./beach.gmap",     "./construction.gmap",
    "./factory.gmap",       "./factoryInside.gmap", "./lombardst.gmap", "./nuclear.gmap",
    "./nuclearInside.gmap", "./residential.gmap",   "./roads.gmap",
};
// Starting value for the nearest-node searches. It is compared with squared distances, so it
// stands for a distance of 1e10.
constexpr float kNoRespawnDistance = 1e20f;
constexpr float kFlyingTargetReach = 3000.0f;

// Each axis may differ from zero by up to 0.000001, both ends included.
bool IsZero(const vector3df& p)
{
    const float e = 0.000001f;
    return p.X >= -e && p.X <= e && p.Y >= -e && p.Y <= e && p.Z >= -e && p.Z <= e;
}

} // namespace

void WorldManager::InitSpawnTables()
{
    // The reset runs once, ahead of the loop, so that the levels are loaded one after another into
    // cleared tables.
    ChallengeSpawnPoint::ResetSpawnPoints();
    for (const char* level : kChallengeLevels)
        ChallengeSpawnPoint::InitSpawnPoints(level);
    HelicopterSpawnPoint::InitHelicopterSpawnPoints("./beach.gmap");
    RoofTopSpawnPoint::InitRoofTopSpawnPoints("./lombardst.gmap");
}

// Returns the first zone in list order that contains the point, so the order decides where zones
// overlap. A zone marked pipeSwitch counts only while PipeSwitchBodiesOff() is true.
SpawnZoneInformation* WorldManager::GetSpawnZoneInformation(vector3df point)
{
    if (m_currentArea < 0 || m_currentArea >= kMaxAreas)
        return nullptr;
    const bool pipeSwitchCounts = PipeSwitchBodiesOff();
    for (ISceneNode* node : m_spawnZoneNodes[m_currentArea]) {
        const auto* data = static_cast<const SceneNodeGameData*>(node->getGameData());
        SpawnZoneInformation* zone = data ? data->spawnZone.get() : nullptr;
        if (zone && (!zone->pipeSwitch || pipeSwitchCounts) && zone->box.Contains(point))
            return zone;
    }
    return nullptr;
}

// Null for a missing zone, a pipe-switch zone that does not count now, or a zone without nodes. Of
// two equally near nodes the earlier one wins.
ISceneNode* WorldManager::GetNearestRespawnPointInZone(vector3df& point, SpawnZoneInformation* zone)
{
    if (!zone || (zone->pipeSwitch && !PipeSwitchBodiesOff()))
        return nullptr;
    ISceneNode* nearest = nullptr;
    float best = kNoRespawnDistance;
    for (ISceneNode* node : zone->respawnPoints) {
        const float distance = node->getAbsolutePosition().getDistanceFromSQ(point);
        if (distance < best) {
            best = distance;
            nearest = node;
        }
    }
    return nearest;
}

ISceneNode* WorldManager::GetNearestRespawnPoint(vector3df& point)
{
    // Inside a zone its own answer is final, even when null; the other zones are searched only for
    // a point outside them all.
    if (SpawnZoneInformation* zone = GetSpawnZoneInformation(point))
        return GetNearestRespawnPointInZone(point, zone);
    // The lookup also returns null for an area out of range, so the index is checked again before
    // it is used below.
    if (m_currentArea < 0 || m_currentArea >= kMaxAreas)
        return nullptr;
    ISceneNode* nearest = nullptr;
    float best = kNoRespawnDistance;
    for (ISceneNode* node : m_spawnZoneNodes[m_currentArea]) {
        const auto* data = static_cast<const SceneNodeGameData*>(node->getGameData());
        ISceneNode* candidate = data ? GetNearestRespawnPointInZone(point, data->spawnZone.get()) : nullptr;
        if (!candidate)
            continue;
        // Each zone offers its nearest node, and the nearest of those wins.
        const float distance = candidate->getAbsolutePosition().getDistanceFromSQ(point);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

void WorldManager::ResetFlyingPoint(int area)
{
    // Points at the last middle point: a count of 4 gives index 3, and a count of 0 gives -1.
    // Other areas leave the index alone.
    if (area >= 0 && area < kFlyingAreas)
        m_flyingMiddleIndex = m_flyingMiddleCount[area] - 1;
}

bool WorldManager::IsInTutorialBox(const vector3df& point) const
{
    return m_tutorialBox && m_tutorialBox->isPointInside(point);
}

vector3df WorldManager::getFlyingPositions(int index)
{
    const vector3df none(0.0f, 0.0f, 0.0f);
    if (index < 0 || index >= kFlyingAreas)
        return none;
    vector3df target = m_flyingPositions[index];
    const int middles = m_flyingMiddleCount[index];
    // A position of zero counts as unset, and the area's last middle point stands in for it if
    // there is one.
    if (IsZero(target) && middles > 0)
        target = m_flyingMiddlePoints[index][middles - 1];
    ISceneNode* skater = m_skater ? m_skater->GetSceneNode() : nullptr;
    const vector3df from = skater ? skater->getAbsolutePosition() : none;
    // A target more than 3000 units away is reported as the origin, the same answer as for a bad
    // index. Without a skater node the distance is measured from the origin.
    return target.getDistanceFrom(from) > kFlyingTargetReach ? none : target;
}
