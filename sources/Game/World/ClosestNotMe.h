#pragma once
// The closest-hit ray callback that passes over one collision object (the
// skater's own ghost): a hit on it is refused, every other hit is kept as
// Bullet's closest-hit callback keeps it (fraction, object, world normal and
// the hit point between the ray's start and end).

#include <btBulletCollisionCommon.h>

class ClosestNotMe : public btCollisionWorld::ClosestRayResultCallback
{
public:
    // `me` may be null: then no object is ignored. The ray's start and end
    // only place the hit point.
    explicit ClosestNotMe(const btCollisionObject* me, const btVector3& from = btVector3(0, 0, 0),
                          const btVector3& to = btVector3(0, 0, 0));

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

private:
    const btCollisionObject* m_me;
};
