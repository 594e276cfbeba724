#pragma once
// The zones of a level: boxes of six outward planes built from a box mesh
// of the level's information scenes, each hung on its mesh node's game
// data. A zone tells the update what happens inside it (challenges, warps,
// manuals, sounds); a spawn zone lists the nodes a skater who falls inside
// it may be put back at.

#include "core/plane3d.h"
#include "core/vector3d.h"

#include <string>
#include <vector>

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

// Six planes whose normals point out of a box.
struct ZonePlanes
{
    // Vertices per face and faces of a box mesh.
    static constexpr int kFaceVertices = 4;
    static constexpr int kFaceCount = 6;
    static constexpr int kVertexCount = kFaceVertices * kFaceCount;

    // Plane k from the face of vertices 4k, 4k+1, 4k+2 (a, b, c): normal
    // (b - a) x (c - a), normalised unless it is zero, through a.
    void Build(const engine::core::vector3df (&vertices)[kVertexCount]);
    // On the inner side of (or within 0.000001 of) every plane.
    bool Contains(const engine::core::vector3df& point) const;

    engine::core::plane3df planes[kFaceCount];
};

struct ZoneInformation
{
    // The longest name, warp level or warp point kept; longer ones are cut.
    static constexpr size_t kNameLength = 63;

    // Carries the skater to a named point of a level file.
    bool Warps() const { return !warpLevel.empty() && !warpName.empty(); }

    // Kept for the update's own use; not set from the level.
    int reserved[2] = { -1, -1 };
    // The name after "zone=", "challenge=" or "ambientsound=" on the parent.
    std::string name;
    std::string warpLevel;
    std::string warpName;
    bool npcZone = false;
    bool manualStart = false;
    bool manualEnd = false;
    // A warp keeps the skater's automat and speed ("donotstop").
    bool doNotStop = false;
    bool roofChallenge = false;
    bool flyingBullet = false;
    bool valveChallenge = false;
    int challengeId = -1;
    int timeLap = -1;
    bool timeLapEnd = false;
    bool transferFlag = false;
    int transfer = -1;
    // A resource id; -1 for none.
    int ambientSound = -1;
    int soundPriority = 0;
    ZonePlanes box;
    bool kothStart = false;
    bool kothMiddle = false;
    bool kothEnd = false;
    int glowZone = -1;
    int flyingMiddleIndex = -1;
    bool flag = false;
};

struct SpawnZoneInformation
{
    std::string name;
    ZonePlanes box;
    // Counts only while the skater's pipe switch is set or in free ride.
    bool pipeSwitch = false;
    // The parent's scene-file node children, in child order; the scene
    // owns them.
    std::vector<engine::scene::ISceneNode*> respawnPoints;
};
