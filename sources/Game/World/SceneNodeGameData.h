#pragma once
// What the world knows of one node of its level scenes, parsed from the
// node's user properties and hung on the node as its game data. The world
// owns the records; objects placed under a node (collectables) point at
// its record.

#include "Game/World/ZoneInformation.h"
#include "core/aabbox3d.h"
#include "core/vector3d.h"
#include "scene/ISceneNode.h"

#include <memory>
#include <string>

struct BatchSegmentInfo;

// What parsing a node's user properties found beyond the game data itself;
// it lives only while the world collects the nodes of one scene.
struct NodePropertyRecord
{
    static constexpr size_t kZoneNameLength = 63;
    static constexpr size_t kAreaVolumeNameLength = 65;

    bool lod = false;
    bool parentLod = false;
    // The distances of "lod=" and "maxlod=", read as unsigned and times 100.
    float minDistance = 0.0f;
    float maxDistance = 2000000.0f;
    bool zone = false;
    std::string zoneName;
    bool spawnZone = false;
    bool ambientSound = false;
    bool billboard = false;
    bool billboard360 = false;
    bool areaVolume = false;
    std::string areaVolumeName;
};

// The range of distances at which a node shows, and the box it is judged by.
struct DistanceRecord
{
    float minDistance = 0.0f;
    float maxDistance = 100000.0f;
    engine::core::aabbox3df box{ -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    engine::core::vector3df centre{ 0.0f, 0.0f, 0.0f };
};

// The box a "parentlod" node lends the distances of its children.
struct NodeBox
{
    engine::core::aabbox3df box{ -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    engine::core::vector3df centre{ 0.0f, 0.0f, 0.0f };
};

struct SceneNodeGameData
{
    // The area whose scenes hold the node.
    int area = -1;
    // 0 not managed, 1 shown, 2 hidden.
    int visibilityState = 0;
    bool grind = false;
    bool lip = false;
    bool onlyLip = false;
    bool waypoint = false;
    bool freeRide = false;
    bool pickup = false;
    bool pipeSwitch = false;
    bool wood = false;
    bool metal = false;
    bool asphalt = false;
    int timeLap = -1;
    int transfer = -1;
    int challengeId = -1;
    // 0 or 1: the NPC the node places.
    int npcSlot = -1;
    bool arrows = false;
    int grindIndex = -1;
    int part = -1;
    int glow = -1;
    int glowSpline = -1;
    int helicopter = -1;
    // The object to place under the node ("attach="), and the clip it
    // plays there ("anim="); empty for none.
    std::string attachName;
    std::string animationClip;
    std::unique_ptr<NodePropertyRecord> propertyRecord;
    std::unique_ptr<ZoneInformation> zone;
    std::unique_ptr<SpawnZoneInformation> spawnZone;
    std::unique_ptr<DistanceRecord> distance;
    // The batch segment the node's geometry went to; the batch lists own it.
    BatchSegmentInfo* batchSegment = nullptr;
    std::unique_ptr<NodeBox> box;
};

// The node's record; null for a null node or one without.
inline SceneNodeGameData* GameDataOf(const engine::scene::ISceneNode* node)
{
    return node ? static_cast<SceneNodeGameData*>(node->getGameData()) : nullptr;
}
