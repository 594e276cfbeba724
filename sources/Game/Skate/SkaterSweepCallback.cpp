/*
 * Filters a convex sweep's hits by object, before the closest-hit bookkeeping sees them.
 */
#include "Game/Skate/SkaterSweepCallback.h"

SkaterSweepCallback::SkaterSweepCallback(const btCollisionObject* me)
    : ClosestConvexResultCallback(btVector3(0.0f, 0.0f, 0.0f), btVector3(0.0f, 0.0f, 0.0f)), m_me(me)
{
}

btScalar SkaterSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace)
{
    // Leaves m_closestHitFraction untouched, so hits beyond the ignored object still register.
    if (result.m_hitCollisionObject == m_me)
        return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}
