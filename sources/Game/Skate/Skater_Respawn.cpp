// Respawns: the skater put back on its feet at a named point of a level
// file, at a safe place of its history, at a helicopter or roof-top point,
// or at a challenge's start or finish; its physical state, board, automat
// and camera are rebuilt around the new place.

#include "Game/Skate/Skater.h"

#include "Core/Logs.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skateboard.h"
#include "Game/World/ChallengeSpawnPoint.h"
#include "Game/World/HelicopterSpawnPoint.h"
#include "Game/World/RoofTopSpawnPoint.h"
#include "scene/ISceneNode.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <cstring>

namespace {

using engine::core::vector3df;

constexpr float kRadiansToDegrees = 57.295776f; // degrees per radian
// The nearest respawn point is looked for this far above the feet.
constexpr float kRespawnProbeRise = 20.0f; // units
// The world's collision objects are brought in within this radius.
constexpr float kCollisionRadius = 400.0f; // units
// The step time the probes are cast with after a respawn.
constexpr float kRayDt = 0.1f; // s
// The full step a named-point respawn runs at once.
constexpr int kSettleMs = 1; // ms
constexpr float kSettleDt = 0.001f; // s

bool FitsNameField(const char* text)
{
    return text && std::strlen(text) < static_cast<size_t>(Skater::kNameSize);
}

// The heading of a respawn point: the angle of its rotation about the up
// axis, negative for a turn to the right.
float PointHeading(const engine::scene::ISceneNode& point)
{
    const engine::core::quaternion& q = point.getRotation();
    const float w = std::fmax(-1.0f, std::fmin(1.0f, q.W));
    const float angle = 2.0f * std::acos(w);
    return q.Z < 0.0f ? -angle : angle;
}

} // namespace

void Skater::Respawn(const char* levelFile, const char* pointName)
{
    if (m_checkLanding) {
        m_helicopterUp = false;
        return;
    }
    if (!FitsNameField(levelFile) || !FitsNameField(pointName)) {
        Logs::errorf("Skater: respawn point names must be shorter than %d characters; the skater stays", kNameSize);
        return;
    }
    if (!Init(m_levelPoints, levelFile, pointName)) {
        Logs::errorf("Skater: no point \"%s\" in \"%s\"; the skater stays", pointName, levelFile);
        return;
    }
    BailTrick();
    m_pendingAutomat = -1;
    CopyName(m_spawnFile, levelFile);
    CopyName(m_spawnName, pointName);
    RebuildAt(m_position, GetAngles());
    m_roofTopIndex = -1;
    btCollisionWorld* world = s_world ? s_world->GetCollisionWorld() : nullptr;
    UpdatePrePhysic(kSettleMs);
    updateAction(world, kSettleDt);
    UpdatePostPhysic(kSettleMs);
    FinishRespawn();
    m_npcMet = false;
    if (s_world)
        s_world->SetCurrentArea(-1);
}

void Skater::Respawn(const btVector3* position, const btQuaternion*, float turnAngle)
{
    stopBalance(false);
    m_pendingAutomat = -1;
    vector3df probe = m_position + vector3df(0.0f, 0.0f, kRespawnProbeRise);
    const engine::scene::ISceneNode* point = s_world ? s_world->GetNearestRespawnPoint(probe) : nullptr;
    if (!m_zoneFlag)
        m_helicopterDown = m_helicopterUp = false;

    Place place{ m_position, vector3df(m_turnAngle * kRadiansToDegrees, 0.0f, 0.0f) };
    if (!TakeLevelSpawn(place)) {
        if (!point || m_inTutorial)
            TakeGivenPlace(position, turnAngle, place);
        else
            place = { point->getAbsolutePosition(), vector3df(PointHeading(*point) * kRadiansToDegrees, 0.0f, 0.0f) };
    }
    RebuildAt(place.feet, place.angles);
    // The place was chosen by hand: the next probe pass leaves the drop
    // down to the ground out once.
    if (place.skipDropRay)
        m_skipDropRayOnce = true;
    m_helicopterDown = m_helicopterUp = m_roofTop = false;
    m_roofTopIndex = -1;
    FinishRespawn();
}

bool Skater::TakeLevelSpawn(Place& place) const
{
    PlacedSpawn spawn;
    if (m_helicopterUp) {
        spawn = HelicopterSpawnPoint::GetHelicopterUp();
    } else if (m_helicopterDown) {
        spawn = HelicopterSpawnPoint::GetHelicopterDown();
    } else if (m_roofTop && m_roofTopIndex >= 0 && m_roofTopIndex < RoofTopSpawnPoint::kCount) {
        spawn = RoofTopSpawnPoint::GetRespawnPosition(m_roofTopIndex);
    } else {
        if (m_roofTop)
            Logs::errorf("Skater: no roof top %d; the skater respawns at a safe place", m_roofTopIndex);
        return false;
    }
    place.feet = spawn.position;
    place.angles.X = spawn.rotation.X;
    return true;
}

void Skater::TakeGivenPlace(const btVector3* position, float turnAngle, Place& place)
{
    if (position) {
        place.feet.set(position->x(), position->y(), position->z());
        place.angles.X = turnAngle * kRadiansToDegrees;
        place.skipDropRay = true;
    } else if (Init(m_levelPoints, kLevelFile, kStartPoint)) {
        place.feet = m_position;
    } else {
        Logs::errorf("Skater: no \"%s\" in \"%s\"; the skater respawns where it is", kStartPoint, kLevelFile);
    }
}

void Skater::ChallengeRespawn(bool finished)
{
    SpawnRecord spawn;
    if (finished) {
        if (m_npcChallengeId < 0)
            return;
        m_challengeFinish = true;
        Raise(EvHideScore());
        m_selectedChallenge = -1;
        spawn = ChallengeSpawnPoint::GetChallengeFinishSpawn();
    } else {
        if (m_challengeId < 0)
            return;
        spawn = ChallengeSpawnPoint::GetChallengeSpawn(m_challengeId);
        if (spawn.challengeId < 0)
            return;
    }
    // A respawn like any other: it ends what a scripted bail held back.
    m_scriptBailed = false;
    PlaceGhost(spawn.position, spawn.rotation);
}

void Skater::ResetCameraPos()
{
    m_challengeCameraPosition.set(0.0f, 0.0f, 0.0f);
}

void Skater::PlaceGhost(const vector3df& feet, const vector3df& anglesDegrees)
{
    m_position = feet;
    m_angles = anglesDegrees;
    InitPhysic();
    m_turnAngle = WrapHeading(m_turnAngle);
    m_ghostObject->getWorldTransform().getOrigin() += btVector3(0.0f, 0.0f, m_halfHeight);
}

void Skater::ResetMotionState()
{
    m_airTurnAngle = 0.0f;
    m_airTurnHoldStart = 0;
    m_airTurnRateTime = 0;
    m_airSpinRate = 0.0f;
    m_tiltAngle = m_confirmedTiltAngle = 0.0f;
    m_tiltAxis = m_confirmedTiltAxis = btVector3(0.0f, 0.0f, 1.0f);
    m_inVertAir = false;
    m_launchLevel = SpeedLevelIndex(m_targetSpeed);
    m_lipLaunch = false;
    // The board turns with the skater's node, its parent: turned to the
    // skater, it lies square under the feet. The skater's own angles on top
    // would roll it over by the heading.
    if (engine::scene::ISceneNode* board = m_skateboard->GetSceneNode())
        board->setRotation(engine::core::quaternion());
}

void Skater::RebuildAt(const vector3df& feet, const vector3df& anglesDegrees)
{
    // Movement and trick state.
    PlaceGhost(feet, anglesDegrees);
    ResetMotionState();
    m_predictedLandingTime = 0.0f;
    m_isBailing = m_isManualBail = false;
    ResetSidewalkAnim();

    // The feet back from the collision object.
    const btTransform& transform = m_ghostObject->getWorldTransform();
    const btVector3 origin = transform.getOrigin() - m_halfHeight * transform.getBasis()[2];
    m_position.set(origin.x(), origin.y(), origin.z());
    UpdateSceneNode();

    // The world's collision set around the camera, then the probes.
    btCollisionWorld* world = s_world ? s_world->GetCollisionWorld() : nullptr;
    if (s_world)
        s_world->UpdateCollision(m_chaseCamera ? m_chaseCamera->GetCamera() : nullptr, kCollisionRadius, true);
    if (world)
        world->updateAabbs();
    CastAllRays(world, kRayDt);

    // The base automat and the ground.
    StartBaseAutomat();
    SetSkaterToPositionToGround();
    if (IsGrounded())
        transposeWorldTransform();
}

void Skater::FinishRespawn()
{
    m_scriptBailed = false;
    if (m_chaseCamera)
        m_chaseCamera->ResetState();
    if (!m_currentChallenge || m_currentChallenge->GetKind() != Challenge::KIND_TUTORIAL)
        Raise(EvShowScore());
}

void Skater::script_ResetPlayer(const CallFunc&)
{
    Respawn(nullptr, nullptr, 0.0f);
}

void Skater::script_ChallengeRespawn(const CallFunc&)
{
    ChallengeRespawn(true);
}
