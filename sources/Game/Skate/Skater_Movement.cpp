// The movement step: once per fixed step, between the ramp collision and the
// collision reaction, it takes a copy T of the ghost's transform (rows side,
// forward, up), picks the branch of the step from the flags (rising,
// grinding, bailed, on the ground or riding a drop-in, airborne), and hands
// the sweep the walk vector and T. There is no movement state of its own.

#include "Game/Skate/Skater.h"

#include "Core/Logs.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/World/ZoneInformation.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>

namespace {

constexpr int kFirstVehicleTag = 38;
constexpr int kLastVehicleTag = 42;
// Steps of dt the jump must have run before ground contact ends it.
constexpr float kJumpEndSteps = 5.0f; // steps

} // namespace

btMatrix3x3 Skater::FrameRows(const btVector3& tiltAxis, float tiltAngle, float heading)
{
    // The rows are the axes: the transpose of the rotation that tilts the
    // heading's frame, which is turned by -heading so that the forward row
    // is (sin h, cos h, 0).
    const btQuaternion tilt(tiltAxis, tiltAngle);
    const btQuaternion turn(btVector3(0.0f, 0.0f, 1.0f), -heading);
    return btMatrix3x3(tilt * turn).transpose();
}

void Skater::UpdateMovement(btCollisionWorld* world, float dt)
{
    StartAirTurn();
    btTransform T = m_ghostObject->getWorldTransform();
    m_airTurnedThisStep = false;

    if (m_rayFraction[6] < 1.0f) {
        const float drop = m_rayFrom[6].z() - m_rayTo[6].z();
        m_heightFromFloor = std::max(m_rayFraction[6] * drop - m_halfHeight, 0.0f);
    } else {
        m_heightFromFloor = -1.0f;
    }
    ZoneInformation* zone = s_world ? s_world->GetSkaterZone() : nullptr;
    UpdateZone(zone);
    updateBalance(world);

    if (m_jumpTimer < m_jumpDuration - kJumpEndSteps * dt && m_rayFraction[0] < m_groundContactFraction)
        m_jumpTimer = m_jumpDuration = -1.0f;
    if (IsGrounded()) {
        const SurfaceTags tags(m_rayObject[0]);
        for (int i = 0; i < tags.Count(); ++i) {
            if (tags.At(i) >= kFirstVehicleTag && tags.At(i) <= kLastVehicleTag) {
                playVehicleCollisionSound(tags.At(i));
                break;
            }
        }
    }
    if (!updateGrindAndLips(world, T, dt))
        return;
    updateChallenge(zone, dt);
    UpdateTrophyHooks(zone);
    UpdateTrophyBanner();

    m_doNotPush = false;
    if (m_dropInTimer > 0.0f)
        m_dropInTimer -= dt;

    btVector3 push(0.0f, 0.0f, 0.0f);
    if (m_jumpTimer > 0.0f) {
        UpdateRising(T, dt);
    } else if (m_isOnGrind) {
        if (m_airTimer >= 0.0f)
            m_airTimer = -1.0f;
        turnInAir(T); // advances the spin; the grind keeps its orientation
    } else if (m_isBailing) {
        UpdateBail(T, dt);
    } else if (IsGrounded() || m_droppedIn) {
        if (!UpdateGround(world, T, dt, push))
            return;
    } else {
        UpdateAirborne(world, T, dt);
    }
    EndStep(T, dt, push);
}

void Skater::UpdateZone(const ZoneInformation* zone)
{
    if (!zone) {
        m_zoneFlag = false;
        return;
    }
    m_zoneFlag = zone->flag;
    if (zone->challengeId <= 0 || zone->glowZone <= 0)
        return;
    // The glow-zone index comes from level data: one outside the table is
    // ignored.
    if (static_cast<size_t>(zone->glowZone) < m_objectiveVisible.size())
        m_objectiveVisible[zone->glowZone] = 0;
}

bool Skater::UpdateGround(btCollisionWorld* world, btTransform& T, float dt, btVector3& push)
{
    checkToPlayGoTOSidewalkAnim();
    if (!CheckLanding(T, dt))
        return false;
    RecordSafePosition();
    ResetJumpPeak();
    SetTiltLimits(dt);
    if (m_predictedLandingTime > 0.0f)
        m_predictedLandingTime = -1.0f;
    RideDropIn(T);

    const float turn = GroundTurn(dt);
    const GroundStep step = FindGround();
    UpdateGroundSpeed(step, dt);
    TurnHeading(turn);
    TiltTowardGround(world, step, T);
    SetDisplacement(T, dt);
    PullOnSlope(step, dt);
    StoreGroundTag(step);
    ResetMelonSquasherOnGround(s_world ? s_world->GetSkaterZone() : nullptr);
    push = SurfacePush(step, T);
    ResetGroundStep(T);
    return true;
}

void Skater::EndStep(btTransform& T, float dt, const btVector3& push)
{
    if (m_airTimer >= 0.0f)
        m_airTimer -= dt;
    // Last step's push moves the skater now, once.
    T.getOrigin() += m_pushVector;
    m_position += engine::core::vector3df(m_pushVector.x(), m_pushVector.y(), m_pushVector.z());
    m_pushVector = push;
    setWalkDirection(m_isOnGrind ? btVector3(0.0f, 0.0f, 0.0f) : SlowedWalk(dt));
    m_ghostObject->setWorldTransform(T);
    m_onGroundLastStep = IsGrounded();
}

void Skater::RunAutomat(const char* name, bool replace)
{
    const engine::s32 id = AutomatIdFromName(name);
    if (id < 0) {
        Logs::errorf("Skater: no automat \"%s\"; the running ones go on", name);
        return;
    }
    LoadAutomat(id, replace);
}
