#pragma once
// The closest-hit convex sweep callback of the skater's sweep step: a hit on
// the one object it ignores (the skater's own ghost) is passed over, every
// other hit is kept as Bullet's closest-hit callback keeps it, whatever its
// slope. (Bullet's own controller callback is private to it and drops
// steep hits, which would let the skater pass through walls.)

#include <btBulletCollisionCommon.h>

class SkaterSweepCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    explicit SkaterSweepCallback(const btCollisionObject* me);

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

private:
    const btCollisionObject* m_me;
};
