// The camera ray: level geometry between the skater and the camera pushes
// the camera towards the skater, and a camera too close is raised. The
// look-at point stays on the skater while the camera is pushed, so a camera
// pushed in close behind the skater (a wall at his back) and raised looks
// down at him rather than past him; and a pushed camera keeps the corners of
// its near plane on the skater's side of the surface it was pushed off, so
// a ray that meets a wall at a slant cannot leave the view inside the wall.
#include "Game/Camera/ChaseCamera.h"

#include "Game/Camera/ChaseTargetState.h"
#include "Game/Camera/ITargetable.h"
#include "Game/World/ClosestNotMe.h"

#include <algorithm>

namespace {

using engine::core::vector3df;

constexpr float kRayHeight = 40.0f;
// A hit this close to the skater is the skater's own surroundings.
constexpr float kMinHitFraction = 0.15f;
constexpr float kPushMargin = 20.0f;
constexpr float kPushDecay = 500.0f; // units per second
constexpr float kFastTarget = 10.0f; // units per second
constexpr float kMinDistance = 150.0f;
constexpr float kRaiseFactor = 1.38f;
// The near plane's corners lie this many near distances from the eye (48
// degrees across the height of a 3:2 view).
constexpr float kNearCornerReach = 1.3f;

btVector3 ToBullet(const vector3df& v)
{
    return btVector3(v.X, v.Y, v.Z);
}

vector3df ToEngine(const btVector3& v)
{
    return vector3df(v.x(), v.y(), v.z());
}

} // namespace

void ChaseCamera::UpdateCameraCollision()
{
    const ChaseTargetState& s = State();
    const vector3df target = m_target->GetTargetPosition();
    const vector3df eye = target + vector3df(0.0f, 0.0f, kRayHeight);
    const vector3df dir = (eye - m_position).normalize();
    const bool fast = m_target->GetTargetVelocity().getLength() > kFastTarget;
    const bool skip = (m_target->GetFront().Z < -0.3f && m_pitchGoal > 0.1f && fast) ||
        (s.launchedFromRamp && s.inVertAir) || (s.tilted && fast);

    bool hit = false;
    vector3df hitPoint, hitNormal;
    if (!skip && m_collisionWorld) {
        const btVector3 from = ToBullet(eye - dir * 0.1f);
        const btVector3 to = ToBullet(m_position - dir * 10.0f);
        ClosestNotMe ray(s.ghost, from, to);
        ray.m_collisionFilterGroup = 1;
        ray.m_collisionFilterMask = 0xFFFF;
        m_collisionWorld->rayTest(from, to, ray);
        hit = ray.hasHit() && ray.m_closestHitFraction > kMinHitFraction;
        if (hit) {
            m_pushDistance = (1.0f - ray.m_closestHitFraction) * (to - from).length();
            m_pushDirection = dir;
            m_push = m_pushDistance + kPushMargin;
            hitPoint = ToEngine(ray.m_hitPointWorld);
            // The side of the surface the skater is on.
            hitNormal = ToEngine(ray.m_hitNormalWorld.normalized());
            if (hitNormal.dotProduct(dir) < 0.0f)
                hitNormal = -hitNormal;
        }
    }

    if (m_push > 0.0f) {
        m_push -= StepSeconds() * kPushDecay;
        if (m_push > 0.0f && !s.droppedIn) {
            // The look-at point comes in towards the skater in the same
            // proportion, so he keeps his place in the picture.
            const float reach = (eye - m_position).getLength();
            if (reach > 0.0f)
                m_lookAt += (eye - m_lookAt) * std::min(m_push / reach, 1.0f);
            m_position += m_pushDirection * m_push;
            if (hit)
                KeepNearPlaneOff(hitPoint, hitNormal);
        }
    }

    const float distance = m_position.getDistanceFrom(target);
    if (distance < kMinDistance)
        m_position.Z += (kMinDistance - distance) * kRaiseFactor;
}

void ChaseCamera::KeepNearPlaneOff(const vector3df& point, const vector3df& normal)
{
    const float clearance = m_near * kNearCornerReach;
    const float off = (m_position - point).dotProduct(normal);
    if (off < clearance)
        m_position += normal * (clearance - off);
}
