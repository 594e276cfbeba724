// The wall ride in the air (started by the collision reaction): the ride's
// clip settles into its loop, the heading holds along the wall, and the
// ride ends by coming down, by the wall running out beside the skater, or
// by a jump off the wall with A. The ground step ends a ride that reached
// the ground the same way (Skater_Landing.cpp).

#include "Game/Skate/Skater.h"

#include "Game/Skate/SkaterMath.h"
#include "Game/Skate/SkaterAutomats.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <cstring>

using namespace SkaterMath;

namespace {

// A wall ride this low above the floor lands; higher it jumps off.
constexpr float kLowWallRide = 30.0f; // units
// Both side rays see nothing within this fraction: the wall has run out.
constexpr float kWallGone = 0.15f; // fraction 0..1 of the ray
// The jump off a wall turns the walk and the heading away from it.
constexpr float kJumpOffTurn = 0.5235988f; // radians: 30 degrees
constexpr const char* kLandingClip = "ollie_jump_landing_to_idle_ground_medium";

bool Contains(const char* name, const char* part)
{
    return std::strstr(name, part) != nullptr;
}

} // namespace

bool Skater::SettleIntoWallRide()
{
    const char* current = GetCurrentAnimName();
    if (!Contains(current, "ollie_jump_up_to_wallride_idle") || GetAnimCurrentTime() < GetAnimTotalTime() - 1.0f)
        return false;
    SetAnim(Contains(current, "fs_") ? "fs_wallride_idle" : "bs_wallride_idle", true, 200.0f, 1.0f, 1.0f);
    return true;
}

void Skater::WallRideInAir(btTransform& T)
{
    SettleIntoWallRide();
    if (m_turnAngle != m_wallRideHeading) {
        const btVector3 up = UnitOrZero(T.getBasis()[2]);
        if (!up.isZero())
            T.setRotation(T.getRotation() * btQuaternion(up, m_wallRideHeading - m_turnAngle));
        if (m_wallRideHeading < 0.0f || m_wallRideHeading > kTwoPi)
            m_wallRideHeading = m_turnAngle;
        m_turnAngle = m_wallRideHeading;
    }
    const bool fast = SpeedLevelNumber(m_targetSpeed) >= 3;
    if (m_heightFromFloor <= kLowWallRide) {
        EndWallRide(T, kLandingClip, fast, 1.0f);
    } else if (m_rayFraction[2] > kWallGone && m_rayFraction[3] > kWallGone) {
        EndWallRide(T, WallPushClip(), fast, 1.0f);
    } else {
        const char* current = GetCurrentAnimName();
        const bool riding =
            std::strcmp(current, "fs_wallride_idle") == 0 || std::strcmp(current, "bs_wallride_idle") == 0;
        if (riding && m_controlUpdate[CONTROL_A] == 1)
            JumpOffWall(T);
    }
    // The forward axis follows the displacement.
    const btVector3 forward = T.getBasis()[1];
    const btVector3 axis = m_velocity.cross(forward);
    if (axis.length() > kNoLength)
        T.setRotation(T.getRotation() * btQuaternion(axis.normalized(), AngleBetween(forward, m_velocity)));
}

void Skater::JumpOffWall(btTransform& T)
{
    const bool high = m_heightFromFloor > kLowWallRide;
    const bool frontside = Contains(GetCurrentAnimName(), "fs_");
    const btVector3 wall = m_rayFraction[2] > kWallGone ? m_rayNormal[3] : m_rayNormal[2];
    const btVector3 axis = T.getBasis()[1].cross(wall);
    // A forward axis along the wall's normal gives no axis to turn about.
    if (axis.length() > kNoLength) {
        m_velocity = m_velocity.rotate(axis.normalized(), kJumpOffTurn);
        m_turnAngle = WrapHeading(m_turnAngle + (axis.z() < 0.0f ? kJumpOffTurn : -kJumpOffTurn));
    }
    const char* clip = !high ? "ollie_jump_landing_to_idle_ground_medium"
        : frontside          ? "fs_wallride_idle_to_ollie_jump_up_idle"
                             : "bs_wallride_idle_to_ollie_jump_up_idle";
    EndWallRide(T, clip, false, 2.0f);
    RunAutomat(SkaterAutomats::kInTheAir, false);
}

void Skater::EndWallRide(btTransform& T, const char* clip, bool doNotPush, float pushes)
{
    SetAnim(clip, false, 200.0f, 1.0f, 1.0f);
    RunSpeedAutomatForLevel(doNotPush);
    T.getOrigin() += pushes * m_wallPushOffset;
    m_isWallRiding = false;
}

const char* Skater::WallPushClip() const
{
    return Contains(GetCurrentAnimName(), "fs_") ? "fs_wallride_idle_push_to_ollie_jump_up_idle"
                                                 : "bs_wallride_idle_push_to_ollie_jump_up_idle";
}

void Skater::RunSpeedAutomatForLevel(bool doNotPush)
{
    if (SpeedLevelNumber(m_targetSpeed) >= 3) {
        RunAutomat(SkaterAutomats::kFast);
        m_doNotPush = m_doNotPush || doNotPush;
    } else {
        RunAutomat(SkaterAutomats::kSlow);
    }
}
