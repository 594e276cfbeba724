/*
 * Drops hits on one chosen object before Bullet's closest-hit callback can record them.
 */
#include "Game/World/ClosestNotMe.h"

ClosestNotMe::ClosestNotMe(const btCollisionObject* me, const btVector3& from, const btVector3& to)
    : ClosestRayResultCallback(from, to), m_me(me)
{
}

btScalar ClosestNotMe::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace)
{
    // Returning 1 leaves the ray at full length, so objects behind the ignored one are still
    // found.
    if (m_me && result.m_collisionObject == m_me)
        return 1.0f;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}
