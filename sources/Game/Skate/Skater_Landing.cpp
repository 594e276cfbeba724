// The touch-down and the ground step's bookkeeping. When the ground branch
// runs again after an air with a spin, the landing is classified by the
// direction of travel against the take-off (or the arc's) direction: a
// clean landing adds the turned angle to the heading, one backwards also
// switches the stance, and one across is a bail with its fall clip, slow
// motion and respawn. Every ground step then resets the air state, ends a
// wall ride that reached the ground, and decides when a drop-in is over.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SkaterMath.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <cstring>

using namespace SkaterMath;

namespace {

const btVector3 kDown(0.0f, 0.0f, -1.0f);
// Bail windows in degrees: across the take-off direction off a ramp
// launched straight up, and the (low, high) windows that bail between high
// and low + 90; beyond kBackwards the landing is backwards.
constexpr float kStraightUpBailLow = 60.0f; // degrees
constexpr float kStraightUpBailHigh = 120.0f; // degrees
constexpr float kStraightUpForwardReach = 100.0f; // degrees
constexpr float kFlatLow = 15.0f, kFlatHigh = 75.0f; // degrees
constexpr float kRampLow = 30.0f, kRampHigh = 60.0f; // degrees
constexpr float kBackwards = 90.0f; // degrees
// The clock's speed during the bail's fall, a fraction 0..1 of real time.
constexpr float kBailSlowMotion = 0.4f;
// A wall ride ending at most this high above the floor lands; higher it
// pushes off.
constexpr float kLowRide = 30.0f; // units

float Degrees(float radians)
{
    return radians * kRadToDeg;
}

} // namespace

// Landing check ----------------------------------------------------------------

bool Skater::CheckLanding(btTransform& T, float dt)
{
    if (m_pendingAutomat != -1) {
        LoadAutomat(m_pendingAutomat, true);
        m_pendingAutomat = -1;
    }
    if (m_droppedIn)
        StopAirTurn();
    if (!m_isAirTurning && !m_checkLanding)
        return true;
    const bool ramp = m_inVertAir && m_vertAirFlag2;
    bool fromWindow = false;
    if (ClassifyLanding(fromWindow) && !BailOnLanding(T, dt, ramp, fromWindow))
        return false;
    StopAirTurn();
    return true;
}

// True for a bail; a clean landing is taken here.
bool Skater::ClassifyLanding(bool& fromWindow)
{
    const bool ramp = m_inVertAir && m_vertAirFlag2;
    const btVector3 v = UnitOrZero(m_velocity);
    const btVector3 d = m_takeOffTransform.getBasis()[1];
    const float a1 = Degrees(ClampedAcos(UnitOrZero(Horizontal(m_velocity)).dot(d)));
    float a = a1, low = kFlatLow, high = kFlatHigh;
    if (ramp && m_launchedStraightUp) {
        a = Degrees(AngleBetween(v, d));
        const bool across = d.z() < 0.0f ? (d - kDown).length() < (d - v).length() : a1 <= kStraightUpForwardReach;
        if (a > kStraightUpBailLow && a < kStraightUpBailHigh && across)
            return true;
        LandCleanly(a, ramp);
        return false;
    }
    if (ramp) {
        a = Degrees(AngleBetween(v, m_airTransform.getBasis()[1]));
        low = kRampLow;
        high = kRampHigh;
    }
    fromWindow = high < a && a < low + kBackwards;
    if (fromWindow)
        return true;
    LandCleanly(a, ramp);
    return false;
}

void Skater::LandCleanly(float a, bool ramp)
{
    if (a <= kBackwards) {
        m_turnAngle = WrapHeading(m_turnAngle + m_airTurnAngle);
    } else if (!ramp || m_launchedStraightUp) {
        ChangeGoofiness();
        PrepareChangeGoofiness();
        m_turnAngle = WrapHeading(m_turnAngle + m_airTurnAngle + engine::core::PI);
    } else {
        float r = std::fabs(m_airTurnAngle);
        if (r > kTwoPi)
            r = std::fmod(r, kTwoPi);
        m_airTurnAngle = r;
        if (r > engine::core::PI / 2.0f && r < 1.5f * engine::core::PI) {
            ChangeGoofiness();
            PrepareChangeGoofiness();
            m_turnAngle = WrapHeading(m_turnAngle + r);
        }
    }
    m_checkLanding = false;
}

bool Skater::BailOnLanding(btTransform& T, float dt, bool ramp, bool fromWindow)
{
    if (!m_checkLanding) {
        PlayLandingFall(ramp, fromWindow);
        Application::GetInstance().SetSlowMotion(kBailSlowMotion);
        if (s_world)
            s_world->startRespawn();
        m_isBailing = true;
        m_collisionSlowTimer = 0.0f;
        m_pendingAnimSet = m_hardImpact = m_needAccelerateAfterCollision = false;
        m_checkLanding = true;
        BailTrick();
    }
    if (!s_world || !s_world->IsRespawnPending()) {
        RunAutomat("Player.graphml", false);
        m_checkLanding = false;
        return true;
    }
    if (!ramp) {
        m_isBailing = m_bailFall = true;
        return true;
    }
    // Down the ramp on the backside.
    m_velocity = UnitOrZero(m_velocity) * (dt * m_bailSlideSpeed);
    m_bailSlide = m_isBailing = true;
    m_ghostObject->setWorldTransform(T);
    setWalkDirection(m_velocity);
    m_resetTilt = true;
    UnloadAutomat();
    StopAirTurn();
    m_checkLanding = false;
    return false;
}

// The fall clip by the side the skater comes down on and the stance.
void Skater::PlayLandingFall(bool ramp, bool fromWindow)
{
    const btTransform& frame = ramp && !m_launchedStraightUp ? m_airTransform : m_takeOffTransform;
    const btVector3 s = frame.getBasis()[0];
    const float b = m_inVertAir && fromWindow ? Degrees(AngleBetween(s, kDown))
                                              : Degrees(ClampedAcos(UnitOrZero(Horizontal(m_velocity)).dot(s)));
    if (ramp && m_launchedStraightUp) {
        const float q = m_turnAngle > engine::core::PI / 2.0f && m_turnAngle < 1.5f * engine::core::PI
            ? -engine::core::PI / 2.0f
            : engine::core::PI / 2.0f;
        const btVector3 u = m_takeOffTransform.getBasis()[2];
        const bool right = m_velocity.x() * u.y() - m_velocity.y() * u.x() < 0.0f;
        m_turnAngle = WrapHeading(m_turnAngle + (right ? q : -q));
    }
    const bool behind = b > kBackwards;
    const char* clip;
    if (!ramp) {
        clip = behind == m_isGoofy ? "fall_landing_front_rotate_01" : "fall_landing_back_rotate_01";
    } else {
        clip = behind == m_isGoofy ? "fall_left_side_01" : "fall_right_side_01";
        if (behind)
            m_turnAngle = WrapHeading(m_turnAngle + engine::core::PI);
    }
    SetAnim(clip, false, 200.0f, 1.0f, 1.0f);
    PlayCurAnimFromStart();
}

// Ground-step resets ---------------------------------------------------------

void Skater::ResetJumpPeak()
{
    if (m_jumpPeakHeight > 0.0f)
        m_jumpPeakHeight = 0.0f;
}

void Skater::RideDropIn(const btTransform& T)
{
    if (!m_droppedIn)
        return;
    const btVector3 forward = T.getBasis()[1];
    const btVector3 flat = Horizontal(forward);
    const float a = flat.length() > kNoLength ? AngleBetween(forward, flat) : engine::core::PI / 2.0f;
    if (a <= m_dropInAngle && IsGrounded()) {
        m_droppedIn = false;
        return;
    }
    if (m_velocity.z() < -0.1f)
        m_dropInAngle = a;
    else
        m_droppedIn = false;
}

void Skater::ResetGroundStep(btTransform& T)
{
    if (m_isWallRiding) {
        const char* clip = m_heightFromFloor > kLowRide ? WallPushClip() : "ollie_jump_landing_to_idle_ground_medium";
        EndWallRide(T, clip, SpeedLevelNumber(m_targetSpeed) >= 3, 1.0f);
    }
    if (m_airTimer >= 0.0f)
        m_airTimer = -1.0f;
    m_launchedFromRamp = m_inVertAir = m_lipLaunch = m_isWallRiding = false;
    m_canWallRide = true;
    m_lastGroundTag6Or11 = m_groundTag == 6 || m_groundTag == 11;
    m_unstableShown = m_predictedTag6Or11Landing = false;
    m_airTurnSign = 1;
    m_predictedLandingArea = -1;
    m_resetTilt = false;
    if (m_pendingAnimSet && std::strstr(GetCurrentAnimName(), "wallride_idle_to_ollie_jump_up_idle"))
        SetAnim("ollie_jump_landing_to_idle_ground_medium", false, 200.0f, 1.0f, 1.0f);
}
