// The ground branch's contact and motion: the surface under the board and a
// blended ground normal from the centre, front and back probes, the tilt that
// follows it smoothly (confirmed by a ray along the new down axis), the
// displacement of the step from the speed, the pull of steep slopes, and the
// pushes of belts and pushed surfaces.

#include "Game/Skate/Skater.h"

#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SkaterMath.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/World/ClosestNotMe.h"
#include "Game/World/ZoneInformation.h"
#include "Game/World/colObjectProperty.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

using SkaterMath::kGravity;
using SkaterMath::kUp;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
// Degrees the tilt may change per step, by speed level.
constexpr float kTiltSteps[] = { 8.0f, 14.0f, 18.0f, 22.0f }; // degrees/step
// The share of those steps kept on ground tagged 6 or 11, a factor 0..1.
constexpr float kSlowTiltOnTag6Or11 = 0.4f;
constexpr int kBeltTag = '#';
constexpr int kPushedTag = '$';
// A belt's or a pushed surface's push, added to the step's displacement.
constexpr float kPushPerStep = 10.0f; // units/step
// Slopes steeper than this pull harder downhill (back held); on a vert the
// pull holds beyond kVertPullDegrees from straight up.
constexpr float kPullSlopeDegrees = 30.0f; // degrees
constexpr float kVertPullDegrees = 35.0f; // degrees
// The ray that confirms a tilt reaches this far down the up axis.
constexpr float kConfirmDepth = 1000.0f; // units
// An axis (a unit vector) that moves further than this in one step is taken
// at once; 2 is a full reversal.
constexpr float kAxisJump = 1.5f;
// Normals of rays on convex shapes carry noise of about 1e-5: a normal
// whose horizontal part is below this is level.
constexpr float kLevel = 1e-4f;

// The length of the horizontal part of n, normalised.
float Horizontal(const btVector3& n)
{
    const float length = n.length();
    return length > 0.0f ? std::sqrt(n.x() * n.x() + n.y() * n.y()) / length : 0.0f;
}

// The first tag, or -1 for an object without tags.
int TagOf(const SurfaceTags& tags)
{
    return tags.Count() > 0 ? tags.First() : -1;
}

bool IsWall(const SurfaceTags& tags)
{
    return tags.First() == 20 || tags.First() == 21;
}

float MoveToward(float value, float target, float maxStep)
{
    return value < target ? std::min(value + maxStep, target) : std::max(value - maxStep, target);
}

// `v` turned toward `target` about their common perpendicular by `angle`.
btVector3 TurnToward(const btVector3& v, const btVector3& target, float angle)
{
    const btVector3 perpendicular = v.cross(target);
    if (perpendicular.length() < 1e-6f)
        return v;
    return v.rotate(perpendicular.normalized(), angle).normalized();
}

} // namespace

void Skater::SetTiltLimits(float dt)
{
    const int level = SpeedLevelNumber(m_targetSpeed);
    const int i = level >= 2 && level <= 4 ? level - 1 : 1;
    const float r = m_targetSpeed > 0.0f ? std::min(m_speed / m_targetSpeed, 1.0f) : 0.0f;
    const float k = 16.0f * dt;
    m_tiltAngleStep = kTiltSteps[i - 1] + r * (kTiltSteps[i] * k - kTiltSteps[i - 1]);
    m_tiltAxisStep = kTiltSteps[i - 1] + r * k * (kTiltSteps[i] - kTiltSteps[i - 1]);
}

// Ground normal and tag ------------------------------------------------------

Skater::GroundStep Skater::FindGround()
{
    GroundStep step;
    step.surface = m_rayObject[0];
    btVector3 N(0.0f, 0.0f, 0.0f);
    const SurfaceTags centre(m_rayObject[0]);
    const bool riding = m_droppedIn;
    const bool centreSkipped =
        (!riding || !m_rayObject[0]) && (IsWall(centre) || m_rayFraction[0] >= m_groundContactFraction);
    if (!centreSkipped) {
        const btVector3& n = m_rayNormal[0];
        if (!m_onVert || n.z() < 0.5f) {
            N = n;
            step.tag = TagOf(centre);
        }
        if (centre.At(2) == kBeltTag)
            step.belt = n;
    }
    if (!s_world || !s_world->IsRespawnPending())
        m_roofTopIndex = centre.HasRecord() ? centre.Record()->m_roofTop : -1;
    m_onTag43 = step.tag == 43;
    AddProbeNormal(4, step, N);
    AddProbeNormal(5, step, N);

    if (IsGrounded() && step.tag == 0) {
        step.surface = m_rayObject[0];
        if (!IsWall(centre))
            step.tag = TagOf(centre);
    }
    if (N.isZero())
        N = riding && !m_dropInNormal.isZero() ? m_dropInNormal : kUp;
    else if (riding)
        m_dropInNormal = N;
    if (step.tag == 6 || step.tag == 11) {
        m_tiltAxisStep *= kSlowTiltOnTag6Or11;
        m_tiltAngleStep *= kSlowTiltOnTag6Or11;
    }
    step.normal = N.normalized();
    step.slope = std::acos(std::clamp(step.normal.z(), -1.0f, 1.0f));
    return step;
}

// Blends the normal of the front or back probe into N. A probe on a ramp
// much steeper than N replaces it, so the board tips onto a quarter pipe as
// soon as its wheels reach it.
void Skater::AddProbeNormal(int probe, GroundStep& step, btVector3& N)
{
    const btCollisionObject* object = m_rayObject[probe];
    if (object)
        step.surface = object;
    const SurfaceTags tags(object);
    const btVector3& n = m_rayNormal[probe];
    const bool off = (!m_droppedIn || !object) && (IsWall(tags) || m_rayFraction[probe] >= m_groundContactFraction);
    if (off || (m_onVert && n.z() >= 0.95f))
        return;
    if (N.isZero() || std::fabs(Horizontal(n) - Horizontal(N)) < m_landingFactorA) {
        N += n;
    } else if (tags.AnyIn(1, 6)) {
        if (Horizontal(n) <= m_landingFactorA)
            return;
        N = n;
    } else {
        N += n;
    }
    if (step.tag == 0 || step.tag == 17)
        step.tag = TagOf(tags);
    if (tags.At(2) == kBeltTag)
        step.belt = n;
}

// Tilt and orientation ---------------------------------------------------------

void Skater::TiltTowardGround(btCollisionWorld* world, const GroundStep& step, btTransform& T)
{
    const btVector3& N = step.normal;
    btVector3 X = N.cross(kUp);
    const bool level = X.length() < kLevel;
    X = level ? btVector3(0.0f, 0.0f, 0.0f) : X.normalized();
    const float a = -step.slope;

    if (m_resetTilt || m_groundTag == 5) {
        m_tiltAxis = level ? kUp : X;
        m_tiltAngle = a;
    }
    const bool jumped = !level && (m_tiltAxis - X).length() > kAxisJump;
    if (level) {
        // The tilt returns to upright about its own axis, which becomes the
        // vertical once the angle is gone (a residual angle about the
        // vertical would turn the skater off its heading).
        m_tiltAngle = MoveToward(m_tiltAngle, 0.0f, m_tiltAngleStep * kRadiansPerDegree);
        if (m_tiltAngle == 0.0f)
            m_tiltAxis = kUp;
    } else {
        if ((Horizontal(N) >= 0.9f && m_inVertAir) || jumped || m_launchedFromRamp) {
            m_tiltAxis = X;
            m_tiltAngle = a;
        } else {
            if (m_tiltAxis == kUp)
                m_tiltAxis = X;
            m_tiltAngle = MoveToward(m_tiltAngle, a, m_tiltAngleStep * kRadiansPerDegree);
        }
        SwingTiltAxis(X);
    }
    T.setBasis(FrameRows(m_tiltAxis, m_tiltAngle, m_turnAngle));
    SetVertFlags(step);
    ConfirmTilt(world, step, T);
}

// The stored axis swings toward X: a fifth of a step when close, a full
// step otherwise.
void Skater::SwingTiltAxis(const btVector3& X)
{
    const float stepAngle = m_tiltAxisStep * kRadiansPerDegree;
    const float between = m_tiltAxis.angle(X);
    const bool close = (m_tiltAxis - X).length() < 0.01f || between < stepAngle;
    m_tiltAxis = TurnToward(m_tiltAxis, X, close ? std::min(stepAngle / 5.0f, between) : stepAngle);
}

void Skater::SetVertFlags(const GroundStep& step)
{
    const float horizontal = Horizontal(step.normal);
    m_onVert = horizontal > m_landingFactorA && step.tag >= 1 && step.tag <= 6;
    m_onSteepGround = horizontal > m_landingFactorB;
    if (m_inVertAir || m_launchedFromRamp)
        return;
    const ZoneInformation* zone = s_world ? s_world->GetSkaterZone() : nullptr;
    m_zoneId = zone && zone->transferFlag ? zone->transfer : -1;
}

// A ray along the new down axis: a surface under it that faces more upward
// than the ground found, where it should not, keeps the last accepted tilt.
void Skater::ConfirmTilt(btCollisionWorld* world, const GroundStep& step, btTransform& T)
{
    if (m_droppedIn || step.tag == 6 || step.tag == 11 || m_tiltAxis == kUp)
        return;
    const btVector3 from = T.getOrigin();
    const btVector3 to = from - kConfirmDepth * T.getBasis()[2];
    ClosestNotMe callback(m_ghostObject, from, to);
    if (world)
        world->rayTest(from, to, callback);
    if (callback.hasHit()) {
        const btVector3& n = callback.m_hitNormalWorld;
        const float differs = (n - m_rayNormal[0]).length();
        if (differs >= 0.07f && differs <= 1.0f && n.z() > m_rayNormal[0].z() && T.getBasis()[1].z() > -0.7f &&
            !m_resetTilt) {
            T.setBasis(FrameRows(m_confirmedTiltAxis, m_confirmedTiltAngle, m_turnAngle));
            return;
        }
    }
    m_confirmedTiltAxis = m_tiltAxis;
    m_confirmedTiltAngle = m_tiltAngle;
}

// Motion ---------------------------------------------------------------------

void Skater::SetDisplacement(const btTransform& T, float dt)
{
    btVector3 direction = T.getBasis()[1];
    if (m_droppedIn && !m_velocity.isZero())
        direction = m_velocity;
    direction.normalize();
    m_velocity = direction * (2.0f * dt * GetSpeed());
    m_velocity.setW(0.0f);
}

// Steep slopes bend the walk downhill (harder while braking), and the
// heading follows the bend.
void Skater::PullOnSlope(const GroundStep& step, float dt)
{
    const btVector3 v = m_velocity;
    if (m_charging || v.isZero())
        return;
    const float g = kGravity * dt * dt;
    const bool back = m_controlUpdate[CONTROL_BACK] != 0;
    const bool steep = step.slope > kPullSlopeDegrees * kRadiansPerDegree;
    float z;
    if (m_onVert && v.angle(kUp) > kVertPullDegrees * kRadiansPerDegree)
        z = v.z() - (back && steep && v.z() > 0.0f ? 3.0f * g : g);
    else if (back && steep)
        z = v.z() - (v.z() > 0.0f ? 3.0f * g : g);
    else
        return;
    const btVector3 bent(v.x(), v.y(), z);
    m_velocity = bent;
    m_velocity.setW(0.0f);
    const btVector3 axis = v.cross(bent);
    if (axis.length() < 1e-6f)
        return;
    const float angle = v.angle(bent);
    const bool alongNormal = (axis.normalized() - step.normal).length() < 1.5f;
    m_turnAngle = WrapHeading(m_turnAngle + (alongNormal ? -angle : angle));
}

void Skater::StoreGroundTag(const GroundStep& step)
{
    m_groundTag = step.tag;
    if (!m_inVertAir)
        return;
    // The first ground step after a vert air.
    m_grindCooldown = 1.0f;
    m_launchLevel = SpeedLevelIndex(m_targetSpeed);
}

btVector3 Skater::SurfacePush(const GroundStep& step, const btTransform& T)
{
    const btVector3 none(0.0f, 0.0f, 0.0f);
    const int third = SurfaceTags(step.surface).At(2);
    if (third == kBeltTag) {
        // Straight up the slope along the surface; a level belt has no
        // slope to climb and pushes nothing.
        if (step.belt.isZero())
            return none;
        const btVector3 c = step.belt.normalized();
        const btVector3 falls(c.x(), c.y(), 0.0f);
        if (falls.length() < kLevel)
            return none;
        const btVector3 h = falls.normalized();
        const btVector3 up = c * c.dot(h) - h;
        return up.length() < 1e-6f ? none : kPushPerStep * up.normalized();
    }
    if (third == kPushedTag) {
        const btVector3 direction = s_world ? s_world->GetPushDirection() : none;
        if (direction.isZero())
            return none;
        btVector3 push = kPushPerStep * direction.normalized();
        push.setW(direction.w());
        return push;
    }
    HandOffPush(T);
    return none;
}

void Skater::HandOffPush(const btTransform& T)
{
    if (m_speed != 0.0f || m_pushVector.isZero())
        return;
    // Off a belt: the last push carries on once.
    m_velocity = m_pushVector;
    FacePush(T);
}

void Skater::FacePush(const btTransform& T)
{
    const btVector3 forward = T.getBasis()[1];
    const btVector3 push = m_pushVector.normalized();
    if ((push - forward).length() <= 0.1f || push.angle(forward) <= SIMD_HALF_PI)
        return;
    ChangeGoofiness();
    PrepareChangeGoofiness();
    m_turnAngle = WrapHeading(m_turnAngle + m_airTurnAngle + SIMD_PI);
}

void Skater::script_IsOnSidewalk(const CallFunc&)
{
    PushBool(SurfaceTags(m_rayObject[6]).AnyIn(18, 19));
}
