// Everything the movement step does off the ground: the air-turn start of
// every step, the rise of a jump, and the airborne step: the launch off a
// vertical ramp or over its lip, the obstacle ray, the vert air with its
// hang at the apex, spin and orientation along the arc, the falls and
// drop-ins, and the fall too deep to survive. All vertical quantities are
// per-step displacements: gravity adds -920 dt^2 to the displacement's z.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SkaterMath.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/Skate/SkaterAutomats.h"
#include "Game/World/ClosestNotMe.h"
#include "os/Timer.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

using namespace SkaterMath;

namespace {

// An air turn starts once the stick has been held this long (real time).
constexpr uint32_t kAirTurnHoldMs = 150; // ms
// A launch off ramp tag 5 starts this far up its up axis.
constexpr float kRampTag5Lift = 30.0f; // units
// Launch levels: indexes into the jump statistics.
constexpr int kFastLaunchLevel = 3;
constexpr int kDropInLaunchLevel = 5;
// The vert launch's rise: dt x (jump statistic x forward z + kLaunchLift)
// / kLaunchScale a step.
constexpr float kLaunchLift = 258.75f; // units/s
constexpr float kLaunchScale = 0.75f;
// A launch whose unit direction's z is above this goes straight up; one
// whose heading meets the ramp's horizontal normal with a sine above
// kSidewaysLaunch goes sideways.
constexpr float kStraightUp = 0.97f;
constexpr float kSidewaysLaunch = 0.8f;
// The walk's turn about the side axis over a lip.
constexpr float kLipTurn = -0.3490658f; // radians: -20 degrees
// A landing whose unit normal lies this close to straight up is flat: the
// arc is left alone.
constexpr float kFlatLanding = 0.5f;
// The arc's axis within this of the up axis (unit vectors, 2 opposite)
// spins the same way.
constexpr float kSameSideReach = 1.9f;
// Drop-ins: the push off the ramp's face, the lip's share of the half
// height and the board's pitch off a lip.
constexpr float kDropInPush = 25.0f; // units
constexpr float kLipDropBack = -0.2f; // fraction of the half height
constexpr float kLipPitch = 0.87266463f; // radians: 50 degrees
// A drop-in from higher than this above the floor earns the launch bonus
// for kDropInBonus.
constexpr float kDropInBonusHeight = 930.0f; // units
constexpr float kDropInBonus = 4.0f; // s
// A drop-in needs a rise of at most kMaxRiseForDropIn a step, the walk's
// unit z above kMinDropInSlope and the up axis's z above kUprightForDropIn.
constexpr float kMaxRiseForDropIn = 0.2f; // units/step
constexpr float kMinDropInSlope = -0.5f;
constexpr float kUprightForDropIn = 0.5f;
// Free falls: deeper than this below the skater is not survived.
constexpr float kDeadlyFall = 500.0f; // units
// The clock's speed during a deadly fall, a fraction 0..1 of real time.
constexpr float kFreeFallSlowMotion = 0.7f;

bool IsWallTop(const SurfaceTags& tags)
{
    return tags.First() == 20 || tags.First() == 21;
}

// T's rotation turned so that the rows turn by `angle` about the world axis
// `axis`, the way the movement turns orientations.
void TurnRows(btTransform& T, const btVector3& axis, float angle)
{
    btQuaternion q;
    T.getBasis().getRotation(q);
    T.setRotation(q * btQuaternion(axis, -angle));
}

} // namespace

// Air-turn start ---------------------------------------------------------------

void Skater::StartAirTurn()
{
    const bool left = m_controlUpdate[CONTROL_LEFT] != 0, right = m_controlUpdate[CONTROL_RIGHT] != 0;
    const bool offGround =
        m_jumpTimer > 0.0f || m_rayFraction[0] >= m_groundContactFraction || IsWallTop(SurfaceTags(m_rayObject[0]));
    const bool respawning = s_world && s_world->IsRespawnPending();
    if (!offGround || !(left || right) || m_isOnGrind || m_droppedIn || m_controlUpdate[CONTROL_A] || respawning) {
        m_airTurnHoldStart = 0;
        return;
    }
    const uint32_t now = engine::os::Timer::getRealTime();
    if (m_airTurnHoldStart == 0) {
        m_airTurnHoldStart = now;
        m_airTurnRateTime = static_cast<int>(now);
        return;
    }
    if (now - m_airTurnHoldStart < kAirTurnHoldMs || m_airTurnRemaining > 0.0f)
        return;
    // The direction chosen first stays for the whole air.
    if (m_airTurnDirection == 0)
        m_airTurnDirection = right ? 1 : -1;
    if (!(m_airTurnDirection > 0 ? right : left))
        return;
    m_airTurnRemaining = engine::core::PI;
    m_airTurnSign = -m_airTurnSign;
    m_isAirTurning = true;
}

// Rise -------------------------------------------------------------------------

void Skater::UpdateRising(btTransform& T, float dt)
{
    m_jumpTimer -= dt;
    if (m_jumpTimer <= 0.0f)
        m_jumpTimer = -1.0f;
    m_groundTag = 0;
    m_onVert = false;
    m_velocity.setZ(m_jumpVerticalOffset + dt * m_jumpVerticalSpeed);
    m_jumpVerticalSpeed -= kGravity * dt;
    T.setRotation(getCollidedOrientation(dt, false, T, true));
}

// Airborne step ------------------------------------------------------------------

void Skater::UpdateAirborne(btCollisionWorld* world, btTransform& T, float dt)
{
    if (m_isManual)
        stopBalance(true);
    HandOffPush(T);
    if (m_onVert && m_velocity.z() > 0.0f)
        LaunchOffVert(world, T, dt);
    m_groundTag = 0;
    m_onVert = false;
    if (!StopAtObstacle(world, T)) {
        if (m_inVertAir) {
            UpdateVertAir(T, dt);
        } else {
            if (m_isWallRiding)
                WallRideInAir(T);
            Fall(world, T, dt);
        }
    }
    CheckFreeFall();
}

void Skater::LaunchOffVert(btCollisionWorld* world, btTransform& T, float dt)
{
    // The board stands vertical: the up row becomes the up row's horizontal
    // direction.
    const btVector3 up = T.getBasis()[2];
    const btVector3 h = UnitOrZero(Horizontal(up));
    const btVector3 axis = h.cross(up);
    if (axis.length() > kNoLength)
        TurnRows(T, axis.normalized(), -AngleBetween(h, up));
    const CControlManager* pad = Application::GetInstance().m_controlManager;
    if (!pad || !pad->IsPressingUp()) {
        LaunchVertAir(world, T, dt);
        return;
    }
    // Over the lip: lower, without hang.
    m_velocity = m_velocity.rotate(UnitOrZero(T.getBasis()[0]), kLipTurn);
    T.getOrigin() += btVector3(0.0f, 0.0f, m_halfHeight);
    m_apexReached = true;
    m_lipLaunch = true;
    predictLanding(world, T);
    m_resetTilt = true;
}

void Skater::LaunchVertAir(btCollisionWorld* world, btTransform& T, float dt)
{
    if (m_groundTag == 5)
        T.getOrigin() += kRampTag5Lift * T.getBasis()[2];
    const SurfaceTags below(m_rayObject[6]);
    if (below.First() == 6 && m_launchLevel < kFastLaunchLevel &&
        m_speed > static_cast<float>(m_maxSpeedLevels[kFastLaunchLevel - 1]))
        m_launchLevel = kFastLaunchLevel;
    if (m_launchLevel >= 0) {
        if (below.First() == 5 && m_dropInTimer > 0.0f)
            m_launchLevel = m_launchLevel == kFastLaunchLevel ? kDropInLaunchLevel : kFastLaunchLevel;
        const int level = std::min(m_launchLevel, static_cast<int>(std::size(m_jumpStatValues)) - 1);
        const btVector3 forward = T.getBasis()[1];
        const float length = m_velocity.length();
        m_velocity = btVector3(length * forward.x(), length * forward.y(),
                               dt * (m_jumpStatValues[level] * forward.z() + kLaunchLift) / kLaunchScale);
    }
    T.getOrigin() += btVector3(0.0f, 0.0f, m_halfHeight);
    m_apexReached = false;
    m_inVertAir = true;
    predictLanding(world, T);
    m_resetTilt = true;
    m_launchTransform = T;
    m_launchedFromRamp = m_launchFlag2 = true;
    m_launchedStraightUp = UnitOrZero(m_velocity).z() > kStraightUp;
    SetLaunchSides();
}

void Skater::SetLaunchSides()
{
    const btVector3 r = UnitOrZero(Horizontal(m_rayNormal[6]));
    const float c = std::sin(m_turnAngle) * r.y() - std::cos(m_turnAngle) * r.x();
    m_launchLeftSide = c <= 0.0f;
    m_launchSideways = std::fabs(c) > kSidewaysLaunch;
}

bool Skater::StopAtObstacle(btCollisionWorld* world, btTransform& T)
{
    if (!world || m_velocity.isZero())
        return false;
    const btVector3 from = T.getOrigin();
    const btVector3 to = from + m_velocity;
    ClosestNotMe ray(m_ghostObject, from, to);
    world->rayTest(from, to, ray);
    if (!ray.hasHit())
        return false;
    T.setBasis(FrameRows(kUp, 0.0f, m_turnAngle));
    m_inVertAir = false;
    m_launchLevel = SpeedLevelIndex(m_targetSpeed);
    m_lipLaunch = false;
    m_snapToGround = true;
    m_airTimer = -1.0f;
    return true;
}

// Vert air -------------------------------------------------------------------------

void Skater::UpdateVertAir(btTransform& T, float dt)
{
    const float gravity = kGravity * dt * dt;
    float z = m_velocity.z();
    if (m_hangTimer > 0.0f)
        z += HangLift(m_hangTimer, dt, gravity);
    const float beforeGravity = z;
    m_velocity.setZ(z - gravity);
    const bool arc = OrientAlongArc(T);
    if (!arc)
        m_launchedFromRamp = false;
    if (!m_apexReached && beforeGravity >= 0.0f && m_velocity.z() < 0.0f) {
        m_hangTimer = m_landingScale;
        m_apexReached = true;
    }
    T.setRotation(getCollidedOrientation(dt, true, T, arc));
    HeadingFromOrientation(T);
}

bool Skater::OrientAlongArc(btTransform& T)
{
    const bool flatLanding = m_predictedLandingTime >= 0.0f &&
        (UnitOrZero(m_predictedLandingVector) - kUp).length() < kFlatLanding && !m_vertAirFlag2;
    if (flatLanding)
        return false;
    if (!m_isAirTurning) {
        m_airTurnAngle = 0.0f;
    } else if (m_launchedStraightUp) {
        // Straight up and down again: the spin turns about the up axis alone.
        turnInAir(T);
        return true;
    } else if (m_airTurnRemaining > 0.0f) {
        FixSpinRate(m_speedConstD);
        ApplySpin(SpinStep());
    }
    // The arc carries this air's spin: the orientation that follows must
    // neither advance it again nor turn by it twice.
    m_airTurnedThisStep = true;
    TurnAlongArc(T);
    m_airTransform = T;
    return true;
}

// The launch orientation follows the arc: its forward row turns onto the
// displacement stood perpendicular to the launch's up row, and T takes that
// turn plus the spin of this air.
void Skater::TurnAlongArc(btTransform& T)
{
    const btVector3 u = m_launchTransform.getBasis()[2];
    const btVector3 f = m_launchTransform.getBasis()[1];
    const btVector3 v = UnitOrZero(m_velocity);
    btVector3 w = v;
    const btVector3 across = u.cross(v);
    if (across.length() > kNoLength)
        w = v.rotate(across.normalized(), engine::core::PI / 2.0f - AngleBetween(v, u));
    btVector3 m = f.cross(w);
    if (m.length() <= kNoLength)
        return;
    m.normalize();
    const float g = ClampedAcos(f.dot(w));
    btQuaternion q;
    m_launchTransform.getBasis().getRotation(q);
    m_launchTransform.setRotation(q * btQuaternion(m, -g));
    const float spin = (m - T.getBasis()[2]).length() < kSameSideReach ? m_airTurnAngle : -m_airTurnAngle;
    T.setRotation(q * btQuaternion(m, -g + spin));
}

void Skater::HeadingFromOrientation(const btTransform& T)
{
    const btVector3 u = T.getBasis()[2];
    btVector3 f = T.getBasis()[1];
    const btVector3 axis = u.cross(kUp);
    if (axis.length() > kNoLength)
        f = f.rotate(axis.normalized(), AngleBetween(u, kUp));
    const float heading = ClampedAcos(f.y());
    m_turnAngle = WrapHeading(f.x() < 0.0f ? kTwoPi - heading : heading);
}

// Falls and drop-ins -------------------------------------------------------------

void Skater::Fall(btCollisionWorld* world, btTransform& T, float dt)
{
    const float gravity = kGravity * dt * dt;
    if (m_airTimer > 0.0f) {
        m_velocity.setZ(m_velocity.z() - gravity);
    } else if (m_lipLaunch) {
        m_velocity.setZ(m_velocity.z() - gravity);
        predictLanding(world, T);
    } else if (m_dropInFromLip) {
        DropIn(world, T, dt);
    } else if (MayDropIn(T)) {
        const bool nearGround = m_rayFraction[0] < m_groundContactFraction ||
            m_rayFraction[4] < m_groundContactFraction || m_rayFraction[5] < m_groundContactFraction;
        if (nearGround)
            m_velocity.setZ(m_velocity.z() - gravity);
        else
            DropIn(world, T, dt);
    } else {
        m_velocity.setZ(m_velocity.z() - gravity);
        predictLanding(world, T);
    }
    T.setRotation(getCollidedOrientation(dt, false, T, true));
}

// Over a ramp, flying level or gently down, upright, and free to grind.
bool Skater::MayDropIn(const btTransform& T) const
{
    return SurfaceTags(m_rayObject[6]).AnyIn(1, 6) && m_grindCooldown <= 0.0f && m_velocity.z() <= kMaxRiseForDropIn &&
        UnitOrZero(m_velocity).z() > kMinDropInSlope && T.getBasis()[2].z() > kUprightForDropIn;
}

void Skater::DropIn(btCollisionWorld* world, btTransform& T, float dt)
{
    const bool fromLip = m_dropInFromLip;
    // A displacement straight up or down has no angle to its horizontal
    // part: it is not turned.
    const bool turns = Horizontal(m_velocity).length() > kNoLength;
    const float pitch = turns ? AngleBetween(m_velocity, Horizontal(m_velocity)) : 0.0f;
    if (!fromLip) {
        m_targetSpeed = static_cast<float>(m_maxSpeedLevels[2]);
        m_speed = static_cast<float>(m_maxSpeedLevels[1]);
    }
    const btVector3 direction = UnitOrZero(m_velocity);
    m_velocity = direction * (2.0f * dt * GetSpeed());
    if (fromLip)
        T.getOrigin() += kLipDropBack * m_halfHeight * direction;
    else
        T.getOrigin() += kDropInPush * UnitOrZero(Horizontal(m_rayNormal[6]));
    const btVector3 side = UnitOrZero(T.getBasis()[0]);
    if (turns && !side.isZero())
        m_velocity = m_velocity.rotate(side, -(engine::core::PI / 2.0f - pitch));
    if (!fromLip) {
        m_droppedIn = true;
        if (m_heightFromFloor > kDropInBonusHeight)
            m_dropInTimer = kDropInBonus;
    } else {
        if (turns && !side.isZero())
            TurnRows(T, side, -(kLipPitch - pitch));
        m_predictedLandingVector = m_rayNormal[6];
        m_resetTilt = true;
    }
    predictLanding(world, T);
    m_dropInAngle = 0.0f;
    m_slowAccel = true;
    ClearTrickSequence();
    if (m_targetSpeed == static_cast<float>(m_maxSpeedLevels[2])) {
        RunAutomat(SkaterAutomats::kFast);
        m_doNotPush = true;
    } else {
        RunAutomat(SkaterAutomats::kSlow);
    }
    m_dropInFromLip = false;
}

// Free falls -------------------------------------------------------------------

void Skater::CheckFreeFall()
{
    if (m_lastGroundTag6Or11 && m_onGroundLastStep && m_predictedTag6Or11Landing && !m_unstableShown) {
        SetAnim("ollie_jump_up_instable_idle", true, 100.0f, 1.0f, 1.0f);
        m_unstableShown = true;
    }
    const bool deadly = m_fallReferenceHeight < m_position.Z - kDeadlyFall && m_velocity.z() < 0.0f;
    const bool respawning = s_world && s_world->IsRespawnPending();
    if (m_airTimer > 0.0f && (m_lastGroundTag6Or11 || m_onTag43) && !m_predictedTag6Or11Landing && deadly &&
        !respawning) {
        m_helicopterDown = m_lastGroundTag6Or11;
        m_lastGroundTag6Or11 = false;
        m_helicopterUp = m_onTag43;
        m_onTag43 = false;
        StartFreeFall();
    } else if (!m_roofTop && m_roofTopIndex >= 0 && m_predictedLandingArea == -1 && deadly && !m_npcMet) {
        m_roofTop = true;
        StartFreeFall();
    }
}

void Skater::StartFreeFall()
{
    SetAnim("free_fall", false, 100.0f, 1.0f, 1.0f);
    Application::GetInstance().SetSlowMotion(kFreeFallSlowMotion);
    if (s_world)
        s_world->startRespawn();
    m_isBailing = true;
    BailTrick();
}
