// The level's static collision bodies: one body per collision mesh, tagged
// by the transform node above it, a ray meeting the ground where the scene
// put it, quantised and damaged meshes, and the broadphase's handle limit.

#include "support/WorldLevelFixture.h"

#include "Game/World/colObjectProperty.h"
#include "support/CapturedLog.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace worldlevel;

// Builds small scenes, turns them into Bullet bodies and checks the outcome either by reading each
// body's property or by casting a ray down at it. The fixture makes the collision world before a
// test begins, since bodies and rays both need one. Scene bodies go into area 2 and stay there for
// the whole test, so later builds add to earlier ones. Two tests skip the scene and call the
// world's shape and body functions directly, to reach damaged triangles and the limit on bodies.
class StaticBodies : public WorldLevelTest
{
protected:
    void SetUp() override
    {
        WorldLevelTest::SetUp();
        world->CreateCollisionWorld();
    }
    // The bodies of the scene in area 2.
    const std::vector<btRigidBody*>& BuildBodies(const Scene& scene)
    {
        // The scene is released before the bodies are handed back, so what the tests read must not
        // depend on the scene's nodes. The reference is to the world's own list: it grows with the
        // next build and is not a copy of this scene's bodies.
        engine::scene::ISceneNode* root = Build(scene);
        world->CreateStaticBodies(root, nullptr, 2);
        WorldManager::ReleaseScene(root);
        return world->m_areaBodies[2];
    }
    static const colObjectProperty& PropertyOf(const btCollisionObject* body)
    {
        // The cast is unchecked, so the body must carry a colObjectProperty as its user pointer,
        // as those from BuildBodies do.
        return *static_cast<const colObjectProperty*>(body->getUserPointer());
    }
    // The hit of a ray straight down through (x, y); false without one.
    bool RayDown(float x, float y, btVector3& point, btVector3& normal)
    {
        // The ray spans z from 1000 to -1000, so test geometry has to lie between the two. The
        // point and normal are copied out even on a miss, when they mean nothing; read them only
        // after a true result.
        btCollisionWorld::ClosestRayResultCallback ray(btVector3(x, y, 1000), btVector3(x, y, -1000));
        world->m_collisionWorld->rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        point = ray.m_hitPointWorld;
        normal = ray.m_hitNormalWorld;
        return ray.hasHit();
    }
};

// The text lines of one transform node and the property they should give. The first line also
// labels the row in a failure, so a row needs at least one.
struct PropertyCase
{
    std::vector<std::string> lines;
    std::vector<uint8_t> tags;
    bool rideable;
    bool pipeSwitch;
    int roofTop;
    int helicopter;
};

TEST_F(StaticBodies, TheTransformNodeTagsTheBodyBelowIt)
{
    // Two P lines give two tags in their order, and a tag keeps only its low byte: 300 - 256 = 44.
    // A node without a usable tag line gets the single tag 0. "rooftop=3" alone leaves -1, while
    // the row that also has "P=7" takes the 3. A full DIRECTION adds the tag 36; one with two
    // numbers adds nothing.
    const PropertyCase cases[] = {
        { { "P=5", "P=12", "NOT_RIDEABLE" }, { 5, 12 }, false, false, -1, -1 },
        { { "rooftop=3" }, { 0 }, true, false, -1, -1 },
        { { "P=7", "rooftop=3", "helicopter=2", "PIPE_SWITCH", "unknown" }, { 7 }, true, true, 3, 2 },
        { { "P=300" }, { 44 }, true, false, -1, -1 },
        { { "DIRECTION=1,2,3", "P=4" }, { 36, 4 }, true, false, -1, -1 },
        { { "DIRECTION=1,2" }, { 0 }, true, false, -1, -1 },
    };
    std::string log;
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        Scene scene;
        scene.node("node-a", "", {}, c.lines).mesh("node-a", { Scene::Quad(-50, -50, 50, 50, 0) });
        // The rows share one world, so each is measured against the count left by the row before
        // it.
        const size_t before = world->m_areaBodies[2].size();
        testsupport::CaptureLog();
        const std::vector<btRigidBody*>& bodies = BuildBodies(scene);
        log += testsupport::CapturedLog();
        ASSERT_EQ(bodies.size(), before + 1);
        const btRigidBody* body = bodies.back();
        const colObjectProperty& property = PropertyOf(body);
        EXPECT_EQ(property.m_tags, c.tags);
        EXPECT_EQ(property.m_area, 2);
        EXPECT_EQ(property.m_rideable, c.rideable);
        EXPECT_EQ(property.m_pipeSwitch, c.pipeSwitch);
        EXPECT_EQ(property.m_roofTop, c.roofTop);
        EXPECT_EQ(property.m_helicopter, c.helicopter);
        EXPECT_EQ(body->getFriction(), 20.0f);
        // Bullet runs the contact-added callback only for objects that carry this flag.
        EXPECT_TRUE(body->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    // The last row's incomplete "1,2" comes after the good direction, so this also shows that a
    // bad line leaves the stored direction alone.
    EXPECT_EQ(world->m_direction, engine::core::vector3df(1, 2, 3));
    EXPECT_NE(log.find("\"node-a\" gives a direction \"1,2\""), std::string::npos) << log;
}

TEST_F(StaticBodies, AMeshWithoutTransformGetsTheDefaultsAndTheTextIsUsedUpByTheFirstMesh)
{
    Scene scene;
    scene.node("loose").mesh("loose", { Scene::Quad(0, 0, 10, 10, 0) });
    // Both meshes hang under one transform: the second still takes its position of 100, but no
    // longer its "P=9".
    scene.node("node-b", "", { 100, 0, 0 }, { "P=9" })
        .mesh("node-b", { Scene::Quad(0, 0, 10, 10, 0) })
        .mesh("node-b", { Scene::Quad(0, 20, 10, 30, 0) });
    const std::vector<btRigidBody*>& bodies = BuildBodies(scene);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(PropertyOf(bodies[0]).m_tags, std::vector<uint8_t>{ 0 });
    EXPECT_EQ(PropertyOf(bodies[0]).m_roofTop, -1);
    EXPECT_EQ(bodies[0]->getWorldTransform().getOrigin(), btVector3(0, 0, 0));
    EXPECT_EQ(PropertyOf(bodies[1]).m_tags, std::vector<uint8_t>{ 9 });
    EXPECT_EQ(PropertyOf(bodies[2]).m_tags, std::vector<uint8_t>{ 0 }) << "the second mesh under one transform";
    EXPECT_EQ(bodies[2]->getWorldTransform().getOrigin(), btVector3(100, 0, 0));
}

TEST_F(StaticBodies, ThreeBuffersMakeOneCompoundBody)
{
    Scene scene;
    // A quad, a second quad and a box are three buffers of one mesh: one child shape and one
    // triangle mesh each, yet a single body.
    scene.node("node-c").mesh(
        "node-c",
        { Scene::Quad(0, 0, 10, 10, 0), Scene::Quad(20, 0, 30, 10, 0), Scene::Box({ 40, 0, 0 }, { 50, 10, 10 }) });
    const std::vector<btRigidBody*>& bodies = BuildBodies(scene);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_TRUE(bodies[0]->getCollisionShape()->isCompound());
    EXPECT_EQ(static_cast<const btCompoundShape*>(bodies[0]->getCollisionShape())->getNumChildShapes(), 3);
    EXPECT_EQ(world->m_triangleMeshes.size(), 3u);
}

TEST_F(StaticBodies, ARayDownMeetsTheGroundWhereTheSceneHasIt)
{
    Scene scene;
    // Moved by (100, 50, 10), the quad covers x from 50 to 150 and y from 0 to 100 at height 10.
    // The ray at x = 120 therefore hits, and the one at x = 160 passes 10 units outside.
    scene.node("node-ground", "", { 100, 50, 10 }, { "P=1" }).mesh("node-ground", { Scene::Quad(-50, -50, 50, 50, 0) });
    BuildBodies(scene);
    btVector3 point, normal;
    ASSERT_TRUE(RayDown(120, 60, point, normal));
    EXPECT_NEAR(point.z(), 10.0f, 1e-3f);
    EXPECT_NEAR(normal.z(), 1.0f, 1e-5f);
    EXPECT_FALSE(RayDown(160, 60, point, normal)) << "past the quad's edge";
}

TEST_F(StaticBodies, AQuantisedBufferBuildsTheBodyOfItsFloatTwin)
{
    // The ramp climbs from 0 at y = -40 to 30 at y = 40, so the three rays expect heights of about
    // 3.75, 15 and 24.4. Its two triangles lie in one plane and share a normal, which makes the
    // comparison valid even on their common edge.
    const Scene::Buffer ramp{ { -40, -40, 0, 40, -40, 0, 40, 40, 30, -40, 40, 30 }, { 0, 1, 2, 0, 2, 3 }, 0 };
    Scene scene;
    scene.node("node-float", "", { -200, 0, 0 }).mesh("node-float", { ramp });
    // The twins stand 400 apart and are 80 wide, so a ray over one cannot meet the other.
    scene.node("node-packed", "", { 200, 0, 0 }).mesh("node-packed", { ramp }, true);
    ASSERT_EQ(BuildBodies(scene).size(), 2u);
    for (float y : { -30.0f, 0.0f, 25.0f }) {
        btVector3 floatPoint, floatNormal, packedPoint, packedNormal;
        ASSERT_TRUE(RayDown(-200, y, floatPoint, floatNormal));
        ASSERT_TRUE(RayDown(200, y, packedPoint, packedNormal));
        // The small tolerance leaves room for the rounding of packed coordinates.
        EXPECT_NEAR(packedPoint.z(), floatPoint.z(), 0.01f);
        EXPECT_NEAR(packedNormal.dot(floatNormal), 1.0f, 1e-4f);
    }
}

TEST_F(StaticBodies, TrianglesWithANonFiniteVertexOrAStrayIndexAreLeftOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<engine::core::vector3df> positions = { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { nan, 0, 0 } };
    const engine::core::aabbox3df box(0, 0, 0, 10, 10, 0);
    testsupport::CaptureLog();
    // Of the three triangles, the second uses the NaN vertex 3 and the third asks for index 9
    // among four positions. Both are dropped and counted in the message, and the first keeps its
    // indices.
    EXPECT_NE(world->CreateMeshShape(positions, { 0, 1, 2, 0, 1, 3, 0, 1, 9 }, box, "damaged"), nullptr);
    EXPECT_NE(testsupport::CapturedLog().find("\"damaged\" has 2 triangles"), std::string::npos);
    EXPECT_EQ(world->m_triangleMeshes.back()->indices, (std::vector<int>{ 0, 1, 2 }));
    testsupport::CaptureLog();
    EXPECT_EQ(world->CreateMeshShape(positions, { 0, 1, 3 }, box, "ruined"), nullptr) << "no triangle left";
    testsupport::DropCapturedLog();
}

TEST_F(StaticBodies, TheBodyPastTheStaticHandlesIsRefusedAndTheOthersCollide)
{
    // The world's shape list holds the box, and all the bodies share this one shape.
    world->m_collisionShapes.emplace_back(new btBoxShape(btVector3(2, 2, 2)));
    btCollisionShape* box = world->m_collisionShapes.back().get();
    btRigidBody* last = nullptr;
    for (int i = 0; i < WorldManager::kMaxStaticBodies; ++i) {
        btTransform at = btTransform::getIdentity();
        // Columns stand 10 apart and the boxes are 4 wide, so neighbours in a row stay clear;
        // after 1500 bodies the next row starts one unit further in y. Mass 0 makes a body static
        // in Bullet.
        at.setOrigin(btVector3(-9000.0f + 10.0f * float(i % 1500), float(i / 1500), 0));
        last = world->localCreateRigidBody(0, at, box, i % WorldManager::kMaxAreas);
        ASSERT_NE(last, nullptr) << i;
    }
    testsupport::CaptureLog();
    // The loop has used up the whole allowance, so one more body must come back null with a
    // message.
    EXPECT_EQ(world->localCreateRigidBody(0, btTransform::getIdentity(), box, 0), nullptr);
    EXPECT_NE(testsupport::CapturedLog().find("a body is left out"), std::string::npos);
    btVector3 point, normal;
    // Column 1498 lies at x = 5980, near the far end of the row, which shows that bodies added
    // late in a row are still found after the refusal.
    EXPECT_TRUE(RayDown(-9000.0f + 10.0f * 1498, 0, point, normal));
    EXPECT_NEAR(point.z(), 2.0f, 0.05f) << "the box's top, within its margin";
}

} // namespace
