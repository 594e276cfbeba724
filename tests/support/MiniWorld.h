#pragma once
// A small Bullet collision world of the kind the level builds, for the tests
// of the skater and its camera and for the step benchmark: an axis-sweep
// broadphase over +-10000 with the ghost pair callback, static pieces, and
// the skater's ghost box. Pieces may carry surface tags.
//
// Static pieces are not active, as the level keeps them: Bullet then skips
// every pair of two static pieces in collision detection (over a ground of
// 20,000 triangles and 20 boxes, 2 microseconds instead of 3 ms per pass),
// while rays and the active ghost still meet them. The world owns every
// shape and object it makes.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

#include <initializer_list>
#include <memory>
#include <vector>

class colObjectProperty;

namespace testsupport {

class MiniWorld
{
public:
    // The skater's ghost: a box of these half extents, a character object
    // of filter group 0x20 that collides with groups 1 and 2.
    static constexpr float kGhostHalfWidth = 18.0f;
    static constexpr float kGhostHalfLength = 35.0f;
    static constexpr float kGhostHalfHeight = 40.0f;
    static constexpr int kGhostGroup = 0x20;
    static constexpr int kGhostMask = 3;
    // The filter of static pieces, as the level gives them.
    static constexpr int kStaticGroup = 1;
    static constexpr int kStaticMask = -1;

    MiniWorld();
    ~MiniWorld();
    MiniWorld(const MiniWorld&) = delete;
    MiniWorld& operator=(const MiniWorld&) = delete;

    btCollisionWorld& world() { return *m_world; }

    // A flat ground 20,000 units square whose top lies at height z.
    btCollisionObject* AddGround(float z = 0.0f);
    // A box of the given half extents around centre, turned about Z.
    btCollisionObject* AddBox(const btVector3& centre, const btVector3& halfExtents, float yawDegrees = 0.0f);
    // A vertical wall of the given thickness along the segment from `from`
    // to `to` (their heights ignored), standing from z = 0 to `height`.
    btCollisionObject* AddWall(const btVector3& from, const btVector3& to, float height, float thickness = 10.0f);
    // A plank whose top face rises along +Y at `angleDegrees` from its
    // bottom edge, which lies across X through `foot`.
    btCollisionObject* AddRamp(const btVector3& foot, float angleDegrees, float length, float width);
    // A quarter pipe: a curved strip `width` wide across X whose face
    // rises along +Y from its foot (level, through `foot`) to a vertical
    // top `radius` higher and further, in `segments` flat strips.
    btCollisionObject* AddQuarterPipe(const btVector3& foot, float radius, float width, int segments = 12);
    // A square ground of `triangles` triangles (rounded up to a whole grid
    // of quads) over size x size around the origin, at height z.
    btCollisionObject* AddTriangleGround(int triangles, float size, float z = 0.0f);
    // Any shape, kept by the world, as a static piece.
    btCollisionObject* AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& transform);

    // Gives a piece surface tags, as the level's property record carries
    // them (signed bytes); returns the piece.
    btCollisionObject* Tag(btCollisionObject* piece, std::initializer_list<int> tags);

    // The skater's ghost with its origin at `origin`; one per world.
    btPairCachingGhostObject* AddGhost(const btVector3& origin);
    btPairCachingGhostObject* ghost() const { return m_ghost.get(); }
    btBoxShape* ghostShape() const { return m_ghostShape.get(); }

    // Collision detection of the whole world, as the fixed step runs it.
    void detectCollisions() { m_world->performDiscreteCollisionDetection(); }
    // Contact manifolds the last detection left, touching or not.
    int manifoldCount() const { return m_dispatcher->getNumManifolds(); }

private:
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btAxisSweep3> m_broadphase;
    btGhostPairCallback m_ghostPairs;
    std::unique_ptr<btCollisionWorld> m_world;
    // Meshes before the shapes over them, which go first.
    std::vector<std::unique_ptr<btTriangleMesh>> m_meshes;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_statics;
    std::vector<std::unique_ptr<colObjectProperty>> m_properties;
    std::unique_ptr<btBoxShape> m_ghostShape;
    std::unique_ptr<btPairCachingGhostObject> m_ghost;
};

} // namespace testsupport
