// The tilt recovery: over a predicted landing, and just after it, the
// skater's orientation does not jump to the landing surface. The tilt
// toward the surface's normal winds in over the recovery time the
// prediction set; on landing the board also turns toward the direction of
// travel by the progress of the recovery. The same pass keeps the heading
// in step with the forward axis, blends the recovery clips and applies the
// air turn.

#include "Game/Skate/Skater.h"

#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SkaterMath.h"

#include <algorithm>
#include <cmath>

using namespace SkaterMath;

namespace {

// Distances between unit vectors (0 the same, 2 opposite): the reference
// normal counts as level ground within kNearUp of up; axes closer than
// kLeftTurnReach to up mean a turn to the left; a side axis within
// kMidReach of the up axis keeps the heading's side.
constexpr float kNearUp = 0.5f;
constexpr float kLeftTurnReach = 0.1f;
constexpr float kMidReach = 1.9f;
// A tilt of this step below this is none: the middle recovery clip plays.
constexpr float kNoTilt = 0.00001f; // radians
// The recovery clip's weight (0..1) grows with the tilt left, up to
// kMaxRecoveryWeight.
constexpr float kWeightPerRadian = 1.0f / 1.5f; // weight per radian
constexpr float kMaxRecoveryWeight = 0.9f;

} // namespace

btQuaternion Skater::getCollidedOrientation(float dt, bool landing, const btTransform& T, bool keepHeading)
{
    btTransform copy = T;
    const bool vertAir = m_inVertAir && m_vertAirFlag2;
    if (!keepHeading) {
        const btVector3 f = UnitOrZero(Horizontal(copy.getBasis()[1]));
        float heading = ClampedAcos(f.y());
        if ((UnitOrZero(btVector3(0.0f, 1.0f, 0.0f).cross(f)) - copy.getBasis()[2]).length() < kMidReach)
            heading = kTwoPi - heading;
        m_turnAngle = WrapHeading(heading);
        if (vertAir)
            copy.setRotation(btQuaternion::getIdentity());
    }
    const float left = m_predictedLandingTime;
    const float progressBase = m_landingTime > 0.0f ? m_landingTime : 1.0f;
    const btVector3 U = copy.getBasis()[2];
    const btVector3 N = UnitOrZero(m_predictedLandingVector);

    if (vertAir) {
        const btVector3 c = U.cross(m_predictedLandingVector);
        if (left > 0.0f && c.length() > kNoLength && m_velocity.z() < 0.0f) {
            m_predictedLandingTime -= dt;
            const float progress = (m_landingTime - m_predictedLandingTime) / progressBase;
            const float g = -ClampedAcos(N.dot(U)) * progress;
            copy.setRotation(copy.getRotation() * btQuaternion(c.normalized(), g));
            m_tiltAngle = g;
            m_tiltAxis = c.normalized();
        }
        return copy.getRotation();
    }

    float G = 0.0f, g = 0.0f;
    const bool nearUp = (N - kUp).length() < kNearUp;
    if (left > 0.0f && (!landing || nearUp)) {
        m_predictedLandingTime = std::max(left - dt, 0.0f);
        const float progress = (m_landingTime - m_predictedLandingTime) / progressBase;
        const btVector3 c = U.cross(N);
        if (c.length() > kNoLength) {
            G = ClampedAcos(N.dot(U));
            g = -G * progress;
            copy.setRotation(copy.getRotation() * btQuaternion(c.normalized(), g));
            m_tiltAngle = g;
            m_tiltAxis = c.normalized();
        }
        if (landing && m_predictedLandingTime > 0.0f && nearUp) {
            // The board turns toward the direction of travel.
            const btVector3 h = UnitOrZero(Horizontal(copy.getBasis()[1]));
            const btVector3 w = UnitOrZero(Horizontal(m_velocity));
            const btVector3 hw = h.cross(w);
            if (hw.length() > kNoLength) {
                G = ClampedAcos(w.dot(h));
                if ((hw.normalized() - kUp).length() < kLeftTurnReach)
                    G = -G;
                g = G * progress;
                if (!m_isAirTurning)
                    copy.setRotation(copy.getRotation() * btQuaternion(kUp, g));
            }
        }
    }

    if (!m_tiltedTakeOff && m_jumpTimer < 0.0f && !(s_world && s_world->IsRespawnPending())) {
        const float weight = std::min(std::fabs(G) * kWeightPerRadian, kMaxRecoveryWeight);
        if (std::fabs(g) < kNoTilt) {
            SetStaticAnim("recovery_midle");
        } else {
            SetStaticAnim(g > 0.0f ? "recovery_left" : "recovery_right");
            SetStaticAnimWeight(weight);
        }
    }
    if (m_isAirTurning)
        copy = turnInAir(copy);
    return copy.getRotation();
}
