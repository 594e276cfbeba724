// The camera ray: level geometry between the skater and the camera pushes
// the camera towards the skater, and a camera too close is raised.
#include "Game/Camera/ChaseCamera.h"

#include "Game/Camera/ChaseTargetState.h"
#include "Game/Camera/ITargetable.h"
#include "Game/World/ClosestNotMe.h"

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

btVector3 ToBullet(const vector3df& v)
{
    return btVector3(v.X, v.Y, v.Z);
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

    if (!skip && m_collisionWorld) {
        const btVector3 from = ToBullet(eye - dir * 0.1f);
        const btVector3 to = ToBullet(m_position - dir * 10.0f);
        ClosestNotMe ray(s.ghost, from, to);
        ray.m_collisionFilterGroup = 1;
        ray.m_collisionFilterMask = 0xFFFF;
        m_collisionWorld->rayTest(from, to, ray);
        if (ray.hasHit() && ray.m_closestHitFraction > kMinHitFraction) {
            m_pushDistance = (1.0f - ray.m_closestHitFraction) * (to - from).length();
            m_pushDirection = dir;
            m_push = m_pushDistance + kPushMargin;
        }
    }

    if (m_push > 0.0f) {
        m_push -= StepSeconds() * kPushDecay;
        if (m_push > 0.0f && !s.droppedIn) {
            m_position += m_pushDirection * m_push;
            m_lookAt += m_pushDirection * m_push;
        }
    }

    const float distance = m_position.getDistanceFrom(target);
    if (distance < kMinDistance)
        m_position.Z += (kMinDistance - distance) * kRaiseFactor;
}
