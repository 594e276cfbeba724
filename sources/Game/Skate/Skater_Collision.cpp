// The collision reaction, once per step after the movement. It looks for a
// wall close beside or ahead of the board in the last probes, falls back on
// the contact the last sweep left, and by the wall's tags, the angle of
// approach and the skater's state pushes the skater off a side wall,
// starts a wall ride, turns it away with an impact clip, bails it off the
// wall or hands over to the rail landing. A hard impact drops the speed as
// soon as the skater is grounded.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/Scripts/Random.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/Skate/SkaterAutomats.h"
#include "Game/World/colObjectProperty.h"
#include "IO/Audio/ISoundManager.h"
#include "core/engineMath.h"
#include "os/Timer.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kRadToDeg = 57.2957763671875f; // degrees per radian
// The side rays: a wall qualifies within 0.132 of the ray (66 units) and
// beyond 10 units; it pushes the skater out to 60 (left) or 50 (right).
constexpr float kSideRayFraction = 0.132f; // fraction 0..1 of the ray
constexpr float kSideRayLength = 500.0f; // units
constexpr float kSideRayIgnore = 10.0f; // units
constexpr float kLeftClearance = 60.0f; // units
constexpr float kRightClearance = 50.0f; // units
// The front ray: a wall within 0.0066 of its 10,000 units (66 units).
constexpr float kFrontRayFraction = 0.0066f; // fraction 0..1 of the ray
constexpr float kFrontRayLength = 10000.0f; // units
// A wall normal whose z reaches this (a unit vector's z) is a slope.
constexpr double kVerticalWall = 0.05;
// A wall ride needs this angle between the walk and the wall and this
// height above the floor.
constexpr float kWallRideMinDegrees = 30.0f; // degrees
constexpr float kWallRideMinHeight = 30.0f; // units
// A wall hit within this real time of the last one keeps its side.
constexpr uint32_t kSameSideMs = 400; // ms
// The distance between the unit wall normal and the unit walk beyond which
// the impact is head-on (2 is straight into the wall).
constexpr float kHeadOnSideError = 1.95f;
// The turn off a wall: away when hit head-on, a graze otherwise.
constexpr float kAwayTurn = -1.5507964f; // radians: -(pi/2 - 0.02)
constexpr float kGrazeTurn = 0.02f; // radians
// An impact within this angle of head-on is hard: the walk is slowed for
// kCollisionSlowTime.
constexpr float kHardImpactDegrees = 65.0f; // degrees
constexpr float kCollisionSlowTime = 2.0f; // s
// How far a wall hit moves the skater back along the wall's normal.
constexpr float kWallPush = 25.0f; // units
// A fall off a wall at most this high above the floor plays the small fall.
constexpr float kSmallWallHeight = 50.0f; // units
// The clock's speed during the bail's fall, a fraction 0..1 of real time.
constexpr float kBailSlowMotion = 0.4f;
constexpr int kWallTag = 20;
constexpr int kLandableWallTag = 21;
constexpr int kRespawnGroundTag = 17;
constexpr int kCollisionSoundRays[] = { 0, 1, 4, 5, 6 };
constexpr int kObstacleTags[] = { 25, 26, 28, 31, 32, 33, 38, 39, 40, 41, 42, 44, 45, 46, 47, 48 };

// A ray's object may be a wall: tagged 20 or 21 first, or 32 or 33 second.
bool Qualifies(const SurfaceTags& tags)
{
    if (!tags.HasRecord())
        return false;
    const int first = tags.First();
    const int second = tags.Second();
    return first == kWallTag || first == kLandableWallTag || second == 32 || second == 33;
}

int ObstacleTag(const SurfaceTags& tags)
{
    for (int i = 0; i < tags.Count(); ++i)
        for (int tag : kObstacleTags)
            if (tags.At(i) == tag)
                return tag;
    return -1;
}

int VehicleTag(const SurfaceTags& tags)
{
    for (int i = 0; i < tags.Count(); ++i)
        if (tags.At(i) >= 38 && tags.At(i) <= 42)
            return tags.At(i);
    return -1;
}

float ClampedAcos(float cosine)
{
    return std::acos(std::fmax(-1.0f, std::fmin(cosine, 1.0f)));
}

} // namespace

void Skater::WallCandidate::Add(const btCollisionObject* object, const btVector3& hitNormal)
{
    const SurfaceTags tags(object);
    const int first = tags.First();
    wall = wall || first == kWallTag || first == kLandableWallTag;
    landable = landable || (first == kLandableWallTag && hitNormal.z() > 0.5f);
    rideable = rideable || (first == kWallTag && tags.Record()->m_rideable);
}

void Skater::TakeSideWall(WallCandidate& c, int ray, float clearance, float away)
{
    if (m_rayFraction[ray] >= kSideRayFraction || !Qualifies(SurfaceTags(m_rayObject[ray])))
        return;
    const float d = m_rayFraction[ray] * kSideRayLength;
    if (d <= kSideRayIgnore)
        return;
    c.n = -m_rayNormal[ray];
    btTransform& transform = m_ghostObject->getWorldTransform();
    if (d < clearance)
        transform.getOrigin() += (away * (clearance - d)) * transform.getBasis()[0];
    c.d = d;
    c.Add(m_rayObject[ray], m_rayNormal[ray]);
}

Skater::WallCandidate Skater::FindWall()
{
    WallCandidate c;
    TakeSideWall(c, 2, kLeftClearance, 1.0f);
    // A right wall replaces a left one.
    TakeSideWall(c, 3, kRightClearance, -1.0f);
    if (c.d >= m_rayFraction[1] * kFrontRayLength && m_rayFraction[1] < kFrontRayFraction &&
        Qualifies(SurfaceTags(m_rayObject[1]))) {
        c.n = -m_rayNormal[1];
        c.Add(m_rayObject[1], m_rayNormal[1]);
    }
    if (!c.n.isZero()) {
        m_sweepHitObject = nullptr;
        return c;
    }
    // No ray saw a wall: the sweep's contact may be one.
    const SurfaceTags swept(m_sweepHitObject);
    const int first = swept.First();
    const bool wall = first == kWallTag || first == kLandableWallTag || (first == kRespawnGroundTag && m_inVertAir);
    if (m_touchingNormal.isZero() || swept.Count() == 0 || !wall) {
        m_sweepHitObject = nullptr;
        return c;
    }
    c.n = m_touchingNormal;
    c.wall = c.fromSweep = true;
    c.landable = first == kLandableWallTag;
    return c;
}

void Skater::ReactToCollision(btCollisionWorld* world)
{
    const float hs = btVector3(m_velocity.x(), m_velocity.y(), 0.0f).length();
    if (m_droppedIn || hs == 0.0f)
        return;
    WallCandidate c = FindWall();
    if (!c.n.isZero() && c.wall) {
        c.fromSweep = m_sweepHitObject != nullptr;
        if (c.fromSweep)
            c.rideable = false;
        if (std::fabs(double(c.n.z())) >= kVerticalWall) {
            // A sloped wall never turns the skater.
            if (MayBailOffWall(c.fromSweep))
                BailOrLand(world, c.landable);
        } else if (!ReactToVerticalWall(world, c, hs)) {
            return; // moving away from the wall: nothing more
        }
    }
    DropSpeedAfterImpact();
}

bool Skater::MayBailOffWall(bool fromSweep) const
{
    const bool respawning = s_world && s_world->IsRespawnPending();
    const bool vertAir = m_inVertAir && m_vertAirFlag2 && !fromSweep;
    return m_isOnGrind || !(IsGrounded() || vertAir || respawning);
}

bool Skater::ReactToVerticalWall(btCollisionWorld* world, const WallCandidate& c, float hs)
{
    btVector3 h = c.fromSweep ? btVector3(c.n.x(), c.n.y(), 0.0f) : btVector3(-c.n.x(), -c.n.y(), 0.0f);
    if (h.length() == 0.0f)
        return true;
    h.normalize();
    btTransform& transform = m_ghostObject->getWorldTransform();
    const btVector3 forward = transform.getBasis()[1];
    const bool grounded = IsGrounded();
    const float a0 = ClampedAcos(forward.dot(c.n));
    const bool wallRide = !m_inVertAir && !m_isWallRiding && m_canWallRide && !grounded && c.rideable &&
        m_airTurnRemaining <= 0.0f && std::fabs(a0) * kRadToDeg >= kWallRideMinDegrees &&
        m_heightFromFloor > kWallRideMinHeight;
    if (wallRide && !IsSoundPlaying("wallride")) {
        char name[32];
        std::snprintf(name, sizeof name, "wallride_%d_wav", std::abs(Random::Next() % 2) + 1);
        PlaySound(name);
    }

    const btVector3 vdir = btVector3(m_velocity.x(), m_velocity.y(), 0.0f) / hs;
    bool side = vdir.x() * h.y() - vdir.y() * h.x() < 0.0f;
    float a = 0.0f;
    const bool alongWall =
        vdir.x() == h.x() && vdir.y() == h.y() && vdir.z() == h.z() && (!c.fromSweep || m_touchingNormal.w() == 0.0f);
    if (!alongWall) {
        a = ClampedAcos(vdir.dot(h));
        if (std::fabs(a) < engine::core::PI / 2.0f && !c.fromSweep)
            return false;
        if (engine::os::Timer::getRealTime() < m_lastWallHitTime + kSameSideMs)
            side = m_lastWallHitSide;
        if (!side)
            a = -a;
    }
    if (!m_pendingAnimSet)
        PlayWallReaction(world, c, h, vdir, side, a, wallRide);

    const float t = a + (side ? 1.0f : -1.0f) * (std::fabs(a) > engine::core::PI / 2.0f ? kAwayTurn : kGrazeTurn);
    if (!grounded)
        TurnInAirOffWall(t);
    else
        TurnOnGroundOffWall(t, side);
    if (m_isWallRiding || m_checkLanding)
        m_wallPushOffset = btVector3(kWallPush * h.x(), kWallPush * h.y(), 0.0f);
    else
        transform.getOrigin() += kWallPush * h;
    m_pendingAnimSet = true;
    if (s_world)
        s_world->StopSFXSpeedEffect();
    PlayCollisionSounds();
    if (!grounded && m_canWallRide)
        m_canWallRide = false;
    return true;
}

void Skater::PlayWallReaction(btCollisionWorld* world, const WallCandidate& c, const btVector3& h,
                              const btVector3& vdir, bool side, float a, bool wallRide)
{
    const char* current = GetCurrentAnimName();
    if (!m_needAccelerateAfterCollision && !m_isBraking && std::strcmp(current, "powerslide_switch") != 0) {
        CopyName(m_pendingAnim.name, "idle_ground__loop");
        m_pendingAnim.loop = true;
    } else {
        CopyName(m_pendingAnim.name, current);
        m_pendingAnim.loop = IsLooping();
    }
    bool impactTest = false;
    if (wallRide) {
        StartWallRide(h);
    } else if (std::strstr(current, "wallride_idle_to_ollie_jump_up_idle") ||
               std::strstr(current, "ollie_jump_landing_to_idle_ground_medium")) {
        impactTest = true;
    } else if (IsGrounded() && !m_isOnGrind) {
        static const char* const kImpacts[2][3] = {
            { "impact_left_to_idle_ground", "impact_right_to_idle_ground", "impact_front_to_idle_ground" },
            { "impact_left_to_idle_ground_skate_speed_02", "impact_right_to_idle_ground_skate_speed_02",
              "impact_front_to_idle_ground_skate_speed_02" },
        };
        const int which = (h - vdir).length() > kHeadOnSideError ? 2 : (side ? 1 : 0);
        SetAnim(kImpacts[m_charging ? 1 : 0][which], false, 200.0f, 1.0f, 1.0f);
        impactTest = true;
    } else if (MayBailOffWall(c.fromSweep)) {
        BailOrLand(world, c.landable);
    }
    if (impactTest && (engine::core::PI - std::fabs(a)) * kRadToDeg < kHardImpactDegrees) {
        m_hardImpact = true;
        m_collisionSlowTimer = kCollisionSlowTime;
    }
    SetAutomatVariable("combo", 0);
    SetAutomatVariable("manual", 0);
    ClearCompletedTrick();
    m_grindCooldown = 2.0f * m_balanceFactor;
}

void Skater::StartWallRide(const btVector3& h)
{
    m_isWallRiding = true;
    ClearTrickSequence();
    std::fill(std::begin(m_controlUpdate), std::end(m_controlUpdate), 0);
    UnloadAutomat();
    if (SettleIntoWallRide())
        return;
    const btVector3 forward = m_ghostObject->getWorldTransform().getBasis()[1];
    const bool wallOnLeft = m_rayFraction[2] < kSideRayFraction || h.y() * forward.x() - forward.y() * h.x() > 0.0f;
    bool frontside = false;
    if (m_airTurnSign != 0) {
        // The spins that meet a wall on the left frontside.
        const bool frontsideOnLeft = (m_airTurnSign == -1) != m_isGoofy;
        frontside = frontsideOnLeft == wallOnLeft;
    }
    SetAnim(frontside ? "fs_ollie_jump_up_to_wallride_idle" : "bs_ollie_jump_up_to_wallride_idle", false, 200.0f, 1.0f,
            1.0f);
}

void Skater::TurnInAirOffWall(float t)
{
    if (m_checkLanding)
        return;
    m_turnAngle = WrapHeading(m_turnAngle + t);
    btTransform& transform = m_ghostObject->getWorldTransform();
    if (!m_isWallRiding) {
        const btVector3 up = transform.getBasis()[2].normalized();
        transform.setRotation(btQuaternion(up, m_turnAngle));
    } else {
        m_wallRideHeading = m_turnAngle;
    }
    const float c = std::cos(t), s = std::sin(t);
    const float length = m_velocity.length() * c;
    btVector3 turned(m_velocity.x() * c + m_velocity.y() * s, -m_velocity.x() * s + m_velocity.y() * c, m_velocity.z());
    const float turnedLength = turned.length();
    m_velocity = turnedLength == 0.0f ? btVector3(0.0f, 0.0f, 0.0f) : turned * (length / turnedLength);
}

void Skater::TurnOnGroundOffWall(float t, bool side)
{
    m_lastWallHitTime = engine::os::Timer::getRealTime();
    m_lastWallHitSide = side;
    m_turnAngle = WrapHeading(m_turnAngle + t);
    if (ISoundManager* sound = Sound())
        sound->stopSoundsExtentions("_push_", 0);
}

void Skater::PlayCollisionSounds()
{
    for (int ray : kCollisionSoundRays) {
        const SurfaceTags tags(m_rayObject[ray]);
        if (!tags.HasRecord())
            continue;
        playObstacleCollisionSound(ObstacleTag(tags));
        playVehicleCollisionSound(VehicleTag(tags));
    }
}

void Skater::BailOrLand(btCollisionWorld* world, bool landable)
{
    if (landable) {
        if (!m_isOnGrind)
            manageRailLanding(world);
        return;
    }
    SetAnim(m_heightFromFloor <= kSmallWallHeight ? "fall_from_small_wall" : "fall_from_wall_impact", false, 200.0f,
            1.0f, 1.0f);
    Application::GetInstance().SetSlowMotion(kBailSlowMotion);
    if (s_world)
        s_world->startRespawn();
    m_isBailing = m_checkLanding = true;
    m_isWallRiding = false;
    BailTrick();
}

void Skater::DropSpeedAfterImpact()
{
    if (!IsGrounded() || !m_hardImpact || m_npcMet)
        return;
    const int k = static_cast<int>(m_targetSpeed);
    const int* levels = m_maxSpeedLevels;
    const bool fast =
        k != 0 && k != levels[0] && k != levels[1] && (k == levels[2] || k == levels[3] || k == levels[4]);
    if (fast) {
        m_targetSpeed = m_speed = static_cast<float>(levels[2]);
        RunAutomat(SkaterAutomats::kFast);
    } else {
        m_targetSpeed = m_speed = 0.0f;
        RunAutomat(SkaterAutomats::kSlow);
        m_needAccelerateAfterCollision = true;
    }
    m_hardImpact = false;
}

void Skater::script_IsWallRide(const CallFunc&)
{
    PushBool(m_isWallRiding);
}
