/*
 * Builds a Bullet collision world piece by piece, for code that needs ground, walls, ramps and a
 * ghost to collide with. The box builders work out a centre, half extents and a rotation, the mesh
 * builders a triangle list, and both end in AddStatic, which registers the piece and stores its
 * owners. Bullet itself holds raw pointers only, so shapes, meshes, tags and objects stay in the
 * member lists until the destructor has emptied the world.
 */
#include "support/MiniWorld.h"

#include "Game/World/colObjectProperty.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace testsupport {

namespace {

constexpr float kWorldExtent = 10000.0f;
constexpr float kGroundHalfSize = 10000.0f;
constexpr float kGroundHalfThickness = 50.0f;
constexpr float kRampHalfThickness = 5.0f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

} // namespace

MiniWorld::MiniWorld()
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btAxisSweep3>(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                                                  btVector3(kWorldExtent, kWorldExtent, kWorldExtent))),
      m_world(std::make_unique<btCollisionWorld>(m_dispatcher.get(), m_broadphase.get(), m_configuration.get()))
{
    // Bullet fills a ghost's own list of overlapping pairs through this callback; without it the
    // list would stay empty.
    m_broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&m_ghostPairs);
}

// The object lists are declared after m_world and so are destroyed before it. Its destructor still
// visits the objects it holds, which would then be freed memory.
MiniWorld::~MiniWorld()
{
    // The world forgets its objects before they go.
    if (m_ghost)
        m_world->removeCollisionObject(m_ghost.get());
    for (const auto& object : m_statics)
        m_world->removeCollisionObject(object.get());
}

// Shape and transform are set before addCollisionObject, which computes the piece's broadphase box
// from them. Growing the vectors moves only the smart pointers, so the addresses given to Bullet
// and to the caller stay valid.
btCollisionObject* MiniWorld::AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& transform)
{
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setWorldTransform(transform);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setActivationState(ISLAND_SLEEPING);
    m_world->addCollisionObject(object.get(), kStaticGroup, kStaticMask);
    m_shapes.push_back(std::move(shape));
    m_statics.push_back(std::move(object));
    return m_statics.back().get();
}

// The user pointer refers to a record owned by m_properties. Tags pass through an unsigned byte,
// so -1 is pushed as 255. Tagging a piece again replaces its whole set.
btCollisionObject* MiniWorld::Tag(btCollisionObject* piece, std::initializer_list<int> tags)
{
    auto property = std::make_unique<colObjectProperty>();
    property->m_tags.clear();
    for (int tag : tags)
        property->m_tags.push_back(static_cast<uint8_t>(tag));
    piece->setUserPointer(property.get());
    m_properties.push_back(std::move(property));
    return piece;
}

btCollisionObject* MiniWorld::AddGround(float z)
{
    btTransform at(btQuaternion::getIdentity(), btVector3(0.0f, 0.0f, z - kGroundHalfThickness));
    return AddStatic(std::make_unique<btBoxShape>(btVector3(kGroundHalfSize, kGroundHalfSize, kGroundHalfThickness)),
                     at);
}

btCollisionObject* MiniWorld::AddBox(const btVector3& centre, const btVector3& halfExtents, float yawDegrees)
{
    const btTransform at(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), yawDegrees * kDegToRad), centre);
    return AddStatic(std::make_unique<btBoxShape>(halfExtents), at);
}

// From (0, 0) to (0, 100) with height 50 and thickness 10, the box is centred at (0, 50, 25) with
// half extents (50, 5, 25) and a yaw of 90. AddBox takes degrees, hence the division.
btCollisionObject* MiniWorld::AddWall(const btVector3& from, const btVector3& to, float height, float thickness)
{
    const btVector3 along(to.x() - from.x(), to.y() - from.y(), 0.0f);
    const btVector3 middle((from.x() + to.x()) * 0.5f, (from.y() + to.y()) * 0.5f, height * 0.5f);
    const float yaw = std::atan2(along.y(), along.x()) / kDegToRad;
    return AddBox(middle, btVector3(along.length() * 0.5f, thickness * 0.5f, height * 0.5f), yaw);
}

btCollisionObject* MiniWorld::AddRamp(const btVector3& foot, float angleDegrees, float length, float width)
{
    const btQuaternion tilt(btVector3(1.0f, 0.0f, 0.0f), angleDegrees * kDegToRad);
    // The top face's lower edge, seen from the plank's centre.
    const btVector3 lowerEdge = quatRotate(tilt, btVector3(0.0f, -length * 0.5f, kRampHalfThickness));
    // Moves the centre so that the edge lands on foot. At 30 degrees and length 100 the edge lies
    // at about (0, -45.8, -20.7) from the centre, which therefore goes 45.8 further along Y and
    // 20.7 higher.
    const btTransform at(tilt, foot - lowerEdge);
    return AddStatic(std::make_unique<btBoxShape>(btVector3(width * 0.5f, length * 0.5f, kRampHalfThickness)), at);
}

btCollisionObject* MiniWorld::AddTriangleGround(int triangles, float size, float z)
{
    // Five triangles need 3 quads, so a 2 x 2 grid of 8 triangles is built; 20,000 give exactly
    // 100 x 100 quads. The minimum of one cell keeps the division below valid for 0.
    const int quads = (triangles + 1) / 2;
    const int cells = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(quads)))));
    const float cell = size / cells;
    const float start = -size * 0.5f;
    auto mesh = std::make_unique<btTriangleMesh>();
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const float x = start + i * cell, y = start + j * cell;
            const btVector3 a(x, y, z), b(x + cell, y, z), c(x + cell, y + cell, z), d(x, y + cell, z);
            // Both triangles run counter-clockwise seen from above, so their normals point up.
            mesh->addTriangle(a, b, c);
            mesh->addTriangle(a, c, d);
        }
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape reads its triangles from the mesh, which must therefore outlive it.
    m_meshes.push_back(std::move(mesh));
    return AddStatic(std::move(shape), btTransform::getIdentity());
}

btCollisionObject* MiniWorld::AddQuarterPipe(const btVector3& foot, float radius, float width, int segments)
{
    auto mesh = std::make_unique<btTriangleMesh>();
    const float left = foot.x() - width * 0.5f, right = foot.x() + width * 0.5f;
    // Point i of the arc, from 0 degrees at the foot to 90 at the top. With radius 100 and 12
    // segments, point 6 is at 45 degrees: 70.7 along Y and 29.3 up.
    const auto at = [&](int i, float x) {
        const float angle = 90.0f * kDegToRad * static_cast<float>(i) / static_cast<float>(segments);
        return btVector3(x, foot.y() + radius * std::sin(angle), foot.z() + radius * (1.0f - std::cos(angle)));
    };
    for (int i = 0; i < segments; ++i) {
        mesh->addTriangle(at(i, left), at(i, right), at(i + 1, right));
        mesh->addTriangle(at(i, left), at(i + 1, right), at(i + 1, left));
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    m_meshes.push_back(std::move(mesh));
    return AddStatic(std::move(shape), btTransform::getIdentity());
}

btPairCachingGhostObject* MiniWorld::AddGhost(const btVector3& origin)
{
    assert(!m_ghost && "one ghost per world");
    m_ghostShape = std::make_unique<btBoxShape>(btVector3(kGhostHalfWidth, kGhostHalfLength, kGhostHalfHeight));
    m_ghost = std::make_unique<btPairCachingGhostObject>();
    m_ghost->setCollisionShape(m_ghostShape.get());
    m_ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    m_ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), origin));
    // Both filters must agree for a pair to form: mask 3 contains the static group 1, and the
    // static mask of -1 contains group 0x20.
    m_world->addCollisionObject(m_ghost.get(), kGhostGroup, kGhostMask);
    return m_ghost.get();
}

} // namespace testsupport
