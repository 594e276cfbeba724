// What the world update reads of the skater each frame.

#include "Game/Skate/Skater.h"

#include "scene/ISceneNode.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>

namespace {

// The ray whose object the sidewalk test reads: straight down ahead.
constexpr int kSidewalkRay = 8;
// The shadow never sinks into the surface.
constexpr float kLowestShadowDrop = 5.0f; // units

} // namespace

ISkater::WorldUpdateState Skater::GetWorldUpdateState() const
{
    WorldUpdateState state;
    state.position = m_position;
    state.ground = m_rayObject[0];
    state.sidewalk = m_rayObject[kSidewalkRay];
    state.collisionObject = m_ghostObject;
    state.groundDistance = m_groundDistance;
    state.contactThreshold = m_groundContactFraction;
    state.airTimer = m_airTimer;
    state.heightFromFloor = m_heightFromFloor;
    state.heightAboveSurface = std::max(kLowestShadowDrop, m_groundDistance);
    state.railLandingTimer = m_railLandingTimer;
    state.onGround = IsGrounded();
    state.warpLocked = m_scriptBailed;
    state.outro = m_outroShown;
    state.inChallenge = m_isInChallenge;
    state.inTutorial = m_inTutorial;
    state.challengeFinish = m_challengeFinish;
    state.challengeCameraPosition = m_challengeCameraPosition;
    static_assert(sizeof(bool) == 1, "the progress flags are read as bytes");
    state.progress = reinterpret_cast<const uint8_t*>(m_unlockFlags);
    return state;
}
