// The generated park is solid where it is drawn and only there: the level
// family's collision scene is built into the world's static bodies, and its
// drawn batch scene into a ray-test world of its own; rays through every
// drawn triangle meet the collision world, and rays across the whole park
// and the lot meet both worlds at the same points or neither.

#include "support/WorldLevelFixture.h"

#include "PackFolder.h"
#include "ParkLayout.h"
#include "SampleFamilies.h"
#include "Game/World/MeshBufferPositions.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/IMeshSceneNode.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <sstream>

namespace {

using namespace worldlevel;
using engine::core::vector3df;
using engine::scene::ISceneNode;

constexpr engine::u32 kColladaMesh = engine::scene::makeNodeTypeCode('d', 'a', 'e', 'm');

btVector3 ToBullet(const vector3df& v)
{
    return btVector3(v.X, v.Y, v.Z);
}

// A mesh node's name, or its owner's for a mesh node without one.
std::string NameOf(const ISceneNode* node)
{
    return *node->getName() || !node->getParent() ? node->getName() : node->getParent()->getName();
}

struct DrawnTriangle
{
    std::string node;
    btVector3 corners[3];
    bool textured; // its buffer's material has a texture
};

// Every triangle the scene draws, in world space.
void CollectTriangles(ISceneNode* node, std::vector<DrawnTriangle>& triangles)
{
    if (node->getType() == kColladaMesh) {
        engine::scene::IMesh* mesh = static_cast<engine::scene::IMeshSceneNode*>(node)->getMesh();
        const engine::core::matrix4& transform = node->getAbsoluteTransformation();
        for (engine::u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b) {
            const engine::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
            const MeshBufferPositions positions(*buffer);
            const engine::u16* indices = buffer->getIndices();
            const bool textured = b < node->getMaterialCount() && node->getMaterial(b).getTexture(0) != nullptr;
            for (engine::u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3) {
                DrawnTriangle triangle{ NameOf(node), {}, textured };
                for (int k = 0; k < 3; ++k) {
                    vector3df p = positions[indices[i + k]];
                    transform.transformVect(p);
                    triangle.corners[k] = ToBullet(p);
                }
                triangles.push_back(triangle);
            }
        }
    }
    for (ISceneNode* child : node->getChildren())
        CollectTriangles(child, triangles);
}

// A collision world holding only the drawn triangles.
class DrawnWorld
{
public:
    explicit DrawnWorld(const std::vector<DrawnTriangle>& triangles)
    {
        for (const DrawnTriangle& t : triangles)
            m_mesh.addTriangle(t.corners[0], t.corners[1], t.corners[2]);
        m_shape = std::make_unique<btBvhTriangleMeshShape>(&m_mesh, true);
        m_object.setCollisionShape(m_shape.get());
        m_world.addCollisionObject(&m_object);
    }
    btCollisionWorld& world() { return m_world; }

private:
    btTriangleMesh m_mesh;
    std::unique_ptr<btBvhTriangleMeshShape> m_shape;
    btCollisionObject m_object;
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher{ &m_configuration };
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world{ &m_dispatcher, &m_broadphase, &m_configuration };
};

class ParkRays : public WorldLevelTest
{
protected:
    void SetUp() override
    {
        WorldLevelTest::SetUp();
        world->CreateCollisionWorld();
        PackFolder pack(folder.path());
        ASSERT_TRUE(pack.claim()) << pack.error();
        WriteLevelSceneSamples(pack);
        ASSERT_TRUE(pack.finish()) << pack.error();
        ISceneNode* collision = WorldManager::SafeConstructScene("_packMac/park_collision.bdae");
        ASSERT_NE(collision, nullptr);
        world->CreateStaticBodies(collision, nullptr, 0);
        WorldManager::ReleaseScene(collision);
        ISceneNode* drawn = WorldManager::SafeConstructScene("_packMac/park_batch.bdae");
        ASSERT_NE(drawn, nullptr);
        drawn->updateAbsolutePosition(true);
        CollectTriangles(drawn, triangles);
        WorldManager::ReleaseScene(drawn);
    }

    // The first hit of the ray in the world; false without one.
    static bool Hit(btCollisionWorld& in, const btVector3& from, const btVector3& to, btVector3& at)
    {
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        in.rayTest(from, to, ray);
        at = ray.m_hitPointWorld;
        return ray.hasHit();
    }

    std::vector<DrawnTriangle> triangles;
};

TEST_F(ParkRays, EveryDrawnTriangleIsSolid)
{
    ASSERT_GT(triangles.size(), 100u);
    std::ostringstream missed;
    int misses = 0;
    for (const DrawnTriangle& t : triangles) {
        const btVector3 normal = (t.corners[1] - t.corners[0]).cross(t.corners[2] - t.corners[0]).normalized();
        const btVector3 centre = (t.corners[0] + t.corners[1] + t.corners[2]) / 3.0f;
        btVector3 at;
        if (Hit(*world->m_collisionWorld, centre + normal * 2.0f, centre - normal * 2.0f, at))
            continue;
        if (++misses <= 5)
            missed << " " << t.node << " at (" << centre.x() << ", " << centre.y() << ", " << centre.z() << ")";
    }
    EXPECT_EQ(misses, 0) << "drawn but not solid:" << missed.str();
}

// Every piece wears its finish's texture on each of its parts, not only on
// the first.
TEST_F(ParkRays, EveryDrawnTriangleIsTextured)
{
    ASSERT_GT(triangles.size(), 100u);
    std::ostringstream bare;
    int untextured = 0;
    for (const DrawnTriangle& t : triangles)
        if (!t.textured && ++untextured <= 5)
            bare << " " << t.node;
    EXPECT_EQ(untextured, 0) << "drawn without a texture:" << bare.str();
}

// Down from above on a 40-unit grid, and across along x and along y at
// heights from the ground to above the walls: each ray meets the drawn and
// the solid park at the same point, or neither. So over the park, and over
// the lot with the ground beyond its gate. The grid is off the round
// figures the pieces' edges lie on, where a ray would graze an edge.
TEST_F(ParkRays, TheParkIsSolidOnlyWhereItIsDrawn)
{
    DrawnWorld drawn(triangles);
    struct Ray
    {
        btVector3 from, to;
    };
    struct Region
    {
        float x0, y0, x1, y1, ground;
    };
    const park_layout::Yard& lot = park_layout::kLot;
    const float lotEast = lot.middle[0] + lot.half + park_layout::kBeyondTheLot;
    const Region regions[] = {
        { -2100, -2100, 2100, 2100, 0 },
        { lot.middle[0] - lot.half - 100, lot.middle[1] - lot.half - 100, lotEast + 100, lot.middle[1] + lot.half + 100,
          lot.middle[2] },
    };
    std::vector<Ray> rays;
    for (const Region& r : regions) {
        for (float x = r.x0 + 3.0f; x <= r.x1; x += 40.0f)
            for (float y = r.y0 + 7.0f; y <= r.y1; y += 40.0f)
                rays.push_back({ { x, y, r.ground + 1000.0f }, { x, y, r.ground - 100.0f } });
        for (float z : { 6.0f, 20.0f, 48.0f, 100.0f, 250.0f }) {
            for (float y = r.y0 + 3.0f; y <= r.y1; y += 40.0f)
                rays.push_back({ { r.x0, y, r.ground + z }, { r.x1, y, r.ground + z } });
            for (float x = r.x0 + 3.0f; x <= r.x1; x += 40.0f)
                rays.push_back({ { x, r.y1, r.ground + z }, { x, r.y0, r.ground + z } });
        }
    }
    int disagreements = 0;
    std::ostringstream first;
    for (const Ray& ray : rays) {
        btVector3 solid, seen;
        const bool solidHit = Hit(*world->m_collisionWorld, ray.from, ray.to, solid);
        const bool seenHit = Hit(drawn.world(), ray.from, ray.to, seen);
        if (solidHit == seenHit && (!solidHit || solid.distance(seen) < 1.0f))
            continue;
        if (++disagreements <= 5)
            first << " from (" << ray.from.x() << ", " << ray.from.y() << ", " << ray.from.z()
                  << "): " << (solidHit ? "solid at z " + std::to_string(solid.z()) : "nothing solid") << ", "
                  << (seenHit ? "drawn at z " + std::to_string(seen.z()) : "nothing drawn") << ";";
    }
    EXPECT_EQ(disagreements, 0) << first.str();
}

} // namespace
