// The skater's sweep step, after the forward-and-strafe phase of Bullet's
// kinematic controller: the move is cut into passes of 1.5 box half lengths
// that all restart from the entry position, so a long move cannot tunnel
// through a thin wall, and every hit leaves its contact (normal and object)
// for the collision reaction of the next step. Then the wall distances
// from the side and front rays, and the steep-ramp flag for the camera.

#include "Game/Skate/Skater.h"

#include "Game/Skate/SkaterSweepCallback.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>

namespace {

constexpr int kMaxSweepsPerPass = 10;
// A pass covers this many times the box's half length (with its margin).
constexpr float kPassLengthPerHalfLength = 1.5f;
// A side ray sees a wall within this fraction of its 500 units when the
// hit normal is nearly horizontal (its unit z below kWallNormalZ).
constexpr float kSideRayLength = 500.0f; // units
constexpr float kSideWallFraction = 0.22f; // fraction 0..1 of the ray
constexpr float kWallNormalZ = 0.1f;
// The wall distances when no wall is seen, and ahead of a tilted skater.
constexpr float kNoWall = 100000.0f; // units
constexpr float kTiltedFrontWall = 100.0f; // units

} // namespace

void Skater::SkaterStepForwardAndStrafe(btCollisionWorld* world, const btVector3& walkMove)
{
    const btScalar moveLength = walkMove.length();
    const btVector3 dir = moveLength >= SIMD_EPSILON ? walkMove / moveLength : btVector3(0.0f, 0.0f, 0.0f);
    const auto* box = static_cast<const btConvexInternalShape*>(m_convexShape);
    const btScalar passLength =
        kPassLengthPerHalfLength * (m_convexShape->getMargin() + box->getImplicitShapeDimensions().y());
    const int lastPass = static_cast<int>(moveLength / passLength);
    const btVector3 entry = m_currentPosition;

    for (int pass = 0; pass <= lastPass; ++pass) {
        m_currentPosition = entry;
        m_targetPosition = pass == lastPass ? entry + walkMove : entry + passLength * (pass + 1) * dir;
        if (m_touchingContact && dir.dot(m_touchingNormal) > 0.0f)
            updateTargetPositionBasedOnCollision(m_touchingNormal);
        SweepPass(world, dir);
    }
}

void Skater::SweepPass(btCollisionWorld* world, const btVector3& dir)
{
    if (!world) {
        m_currentPosition = m_targetPosition;
        return;
    }
    const btBroadphaseProxy* handle = m_ghostObject->getBroadphaseHandle();
    btScalar fraction = 1.0f;
    for (int sweep = 0; sweep < kMaxSweepsPerPass; ++sweep) {
        btTransform start = btTransform::getIdentity();
        btTransform end = btTransform::getIdentity();
        start.setOrigin(m_currentPosition);
        end.setOrigin(m_targetPosition);

        SkaterSweepCallback callback(m_ghostObject);
        if (handle) {
            callback.m_collisionFilterGroup = handle->m_collisionFilterGroup;
            callback.m_collisionFilterMask = handle->m_collisionFilterMask;
        }
        const btScalar margin = m_convexShape->getMargin();
        m_convexShape->setMargin(margin + m_addedMargin);
        const btScalar penetration = world->getDispatchInfo().m_allowedCcdPenetration;
        if (m_useGhostObjectSweepTest)
            m_ghostObject->convexSweepTest(m_convexShape, start, end, callback, penetration);
        else
            world->convexSweepTest(m_convexShape, start, end, callback, penetration);
        m_convexShape->setMargin(margin);

        if (callback.m_closestHitFraction < 1.0f && !m_droppedIn) {
            m_touchingNormal = callback.m_hitNormalWorld;
            m_sweepHitObject = callback.m_hitCollisionObject;
            m_touchingContact = true;
            if ((callback.m_hitPointWorld - m_currentPosition).length() > m_addedMargin)
                m_currentPosition.setInterpolate3(m_currentPosition, m_targetPosition, callback.m_closestHitFraction);
            updateTargetPositionBasedOnCollision(callback.m_hitNormalWorld, 0.0f, 1.0f);
            const btVector3 left = m_targetPosition - m_currentPosition;
            if (left.length2() <= SIMD_EPSILON || left.normalized().dot(dir) <= 0.0f)
                break;
        } else {
            m_currentPosition = m_targetPosition;
        }
        fraction -= callback.m_closestHitFraction;
        if (fraction <= 0.01f)
            break;
    }
}

void Skater::UpdateWallCollision(btCollisionWorld*)
{
    const bool grounded = IsGrounded();
    const float upZ = m_ghostObject->getWorldTransform().getBasis()[2].z();
    if (upZ < 0.95f && grounded) {
        m_frontWallDistance = kTiltedFrontWall;
    } else if (m_rayObject[1] && ((m_rayFraction[1] < 0.5f && grounded) || m_jumpStarted)) {
        m_frontWallDistance = m_rayFraction[1] * (m_rayTo[1] - m_rayFrom[1]).length();
    } else if (grounded) {
        // Nothing ahead, or nothing near: in the air the last value stays.
        m_frontWallDistance = kNoWall;
    }

    struct Side
    {
        int ray;
        float& wall;
        float& distance;
    };
    const Side sides[] = { { 3, m_rightWallDistance, m_rightRayDistance },
                           { 2, m_leftWallDistance, m_leftRayDistance } };
    for (const Side& side : sides) {
        side.distance = m_rayFraction[side.ray] * kSideRayLength;
        const bool wall = m_rayFraction[side.ray] < kSideWallFraction && m_rayNormal[side.ray].z() < kWallNormalZ;
        side.wall = wall ? side.distance : kNoWall;
    }
    m_jumpStarted = false;
}

void Skater::UpdateRampCollision(btCollisionWorld*)
{
    const btScalar speed = m_velocity.length();
    if (speed == 0.0f) {
        m_onSteepRamp = false;
        return;
    }
    const float z = m_velocity.z() / speed;
    const bool rising = z >= 0.0f && !(m_launchedFromRamp && m_inVertAir) && m_jumpTimer <= 0.0f;
    const float c = m_groundContactFraction;
    const bool touching = m_rayFraction[0] < c || m_rayFraction[4] < c || m_rayFraction[5] < c;
    m_onSteepRamp = rising && touching && static_cast<double>(z) >= 0.85;
}
