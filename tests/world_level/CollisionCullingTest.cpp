// Switching static bodies on and off around the skater and the animated
// camera, pipe-switch bodies parked out of the way, and the near callback
// that keeps the narrow phase to pairs near the skater or the camera.

#include "support/WorldLevelFixture.h"

#include "Game/Camera/GenericCamera.h"
#include "Game/World/colObjectProperty.h"
#include "support/TestCamera.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace {

using namespace worldlevel;

// A ground quad from -50 to 50 on x and y at the origin; a pipe-switch quad
// at x = 5000.
class CollisionCulling : public WorldLevelTest
{
protected:
    // The order matters: CreateStaticBodies needs the collision world made just before it, and it
    // fills m_areaBodies[0] in scene order, so index 0 is the ground and index 1 the pipe quad.
    // The scene is released straight away, while the bodies stay in use through the whole test.
    // The size is asserted because both indexed reads below rely on it.
    void SetUp() override
    {
        WorldLevelTest::SetUp();
        world->CreateCollisionWorld();
        Scene scene;
        scene.node("node-ground", "", {}, { "P=1" }).mesh("node-ground", { Scene::Quad(-50, -50, 50, 50, 0) });
        scene.node("node-pipe", "", { 5000, 0, 0 }, { "P=2", "PIPE_SWITCH" })
            .mesh("node-pipe", { Scene::Quad(-50, -50, 50, 50, 0) });
        engine::scene::ISceneNode* root = Build(scene);
        world->CreateStaticBodies(root, nullptr, 0);
        WorldManager::ReleaseScene(root);
        ASSERT_EQ(world->m_areaBodies[0].size(), 2u);
        ground = world->m_areaBodies[0][0];
        pipe = world->m_areaBodies[0][1];
    }
    // The world lets go of the camera before it is deleted, and the camera goes before the node it
    // was built on. drop() gives back the reference that came with new.
    void TearDown() override
    {
        world->m_activeCamera = nullptr;
        delete camera;
        cameraNode->drop();
        WorldLevelTest::TearDown();
    }
    // One culling pass, as the world update runs it each frame.
    void Cull(float radius = 400, bool force = false)
    {
        // UpdateCollision does nothing while this flag is set and sets it when it runs, so it has
        // to be cleared before each pass.
        world->m_collisionCulled = false;
        world->UpdateCollision(nullptr, radius, force);
    }
    // A body counts as on when its proxy carries group 1 and mask -1. The contact-response flag
    // and the activation state must agree with that, so each call also reports a body that was
    // only partly switched.
    static bool IsOn(const btCollisionObject* body)
    {
        const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
        const bool filtered = proxy->m_collisionFilterGroup == 1 && proxy->m_collisionFilterMask == -1;
        EXPECT_EQ(filtered, !(body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE));
        EXPECT_EQ(filtered, body->getActivationState() == ACTIVE_TAG);
        return filtered;
    }
    // The absolute position is updated at once, as no scene pass runs here to do it. The animated
    // flag decides whether culling looks at the camera; the near callback uses the camera either
    // way.
    void UseCamera(float x, float y, float z, bool animated)
    {
        cameraNode->setPosition(engine::core::vector3df(x, y, z));
        cameraNode->updateAbsolutePosition(false);
        world->m_activeCamera = camera;
        world->m_cameraAnimActive = animated;
    }

    btRigidBody* ground = nullptr;
    btRigidBody* pipe = nullptr;
    testsupport::TestCamera* cameraNode = new testsupport::TestCamera({ 0, 0, 0 }, { 0, 0, 100 });
    GenericCamera* camera = new GenericCamera(&deviceScene, cameraNode);
};

struct CullCase
{
    const char* what;
    // Offsets from the corner of the ground's grown box.
    btVector3 skater;
    btVector3 camera;
    // When this is false, a camera standing near the body must not keep it on.
    bool animatedCamera;
    bool force;
    bool groundOn;
};

TEST_F(CollisionCulling, BodiesNearTheSkaterOrTheAnimatedCameraStayOn)
{
    // Radius 400: the ground's stored box grows by 900 across and 10000 up.
    const btVector3 corner = ground->getBroadphaseHandle()->m_aabbMax + btVector3(900, 900, 10000);
    // Far enough to be out alone: the corner lies at x = 50 + 900 = 950, so this offset gives x =
    // 3950. A row can then bring just one of the two points to the box and show which one decides.
    const btVector3 far(3000, 0, 0);
    const CullCase cases[] = {
        { "skater on the corner", { 0, 0, 0 }, far, false, false, true },
        { "skater past x", { 0.5f, 0, 0 }, far, false, false, false },
        { "skater past y", { 0, 0.5f, 0 }, far, false, false, false },
        { "skater past z", { 0, 0, 1 }, far, false, false, false },
        { "forced", far, far, false, true, true },
        { "animated camera on the corner", far, { 0, 0, 0 }, true, false, true },
        { "chase camera on the corner", far, { 0, 0, 0 }, false, false, false },
        { "animated camera past x", far, { 0.5f, 0, 0 }, true, false, false },
    };
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.what);
        const btVector3 skaterAt = corner + c.skater;
        const btVector3 cameraAt = corner + c.camera;
        PlaceSkater(skaterAt.x(), skaterAt.y(), skaterAt.z());
        UseCamera(cameraAt.x(), cameraAt.y(), cameraAt.z(), c.animatedCamera);
        Cull(400, c.force);
        EXPECT_EQ(IsOn(ground), c.groundOn);
    }
    // The last row left the ground off and the animated camera half a unit outside, so the skater
    // alone has to switch the body on again. The point is -50 - 900 = -950 on x and y.
    PlaceSkater(-950, -950, -10000);
    Cull();
    EXPECT_TRUE(IsOn(ground)) << "the opposite corner, inside";
}

TEST_F(CollisionCulling, OneCallAFrameUntilTheUpdateClearsTheFlag)
{
    EXPECT_TRUE(world->m_collisionCulled) << "set at construction: the first forced call does nothing";
    world->UpdateCollision(nullptr, 400, true);
    // This is the group Bullet gives a static body when it is added; a pass that really ran would
    // have written group 1.
    EXPECT_EQ(ground->getBroadphaseHandle()->m_collisionFilterGroup, btBroadphaseProxy::StaticFilter) << "untouched";
    Cull();
    EXPECT_TRUE(IsOn(ground));
    // At x = 3000 the skater is well past the limit of 950, so in the next call only the flag left
    // set by Cull keeps the ground on.
    PlaceSkater(3000, 0, 0);
    world->UpdateCollision(nullptr, 400, false);
    EXPECT_TRUE(IsOn(ground)) << "the second call of the frame";
    Cull();
    EXPECT_FALSE(IsOn(ground));
}

TEST_F(CollisionCulling, PipeSwitchBodiesAreParkedInFreeRideOrWithTheSkatersSwitch)
{
    PlaceSkater(5000, 0, 0);
    Cull();
    EXPECT_TRUE(IsOn(pipe)) << "in career without the switch, as any body";
    // Either condition parks the body without the other: first free ride with the skater's switch
    // off, then career with it on. The skater stands on the pipe quad throughout, so distance
    // cannot be what turns it off.
    for (bool freeRide : { true, false }) {
        SCOPED_TRACE(freeRide);
        World::GetInstance().m_gameMode = freeRide ? World::MODE_FREE_RIDE : World::MODE_CAREER;
        skater.m_pipeSwitch = !freeRide;
        Cull();
        EXPECT_FALSE(IsOn(pipe));
        // Bullet's detection pass normally recomputes the proxies' boxes from the shapes, which
        // would put the quad back at x = 5000. The parked box, a single point far below the level,
        // has to survive that.
        world->m_collisionWorld->performDiscreteCollisionDetection();
        EXPECT_EQ(pipe->getBroadphaseHandle()->m_aabbMin, btVector3(0, 0, -100000)) << "kept through a pass";
        EXPECT_EQ(pipe->getBroadphaseHandle()->m_aabbMax, btVector3(0, 0, -100000));
    }
    World::GetInstance().m_gameMode = World::MODE_CAREER;
    skater.m_pipeSwitch = false;
    Cull();
    EXPECT_TRUE(IsOn(pipe)) << "back in play, its own box again";
    // The node's 5000 plus the quad's half width of 50, so nothing of the parked box or of the
    // culling margin is left.
    EXPECT_EQ(pipe->getBroadphaseHandle()->m_aabbMax.x(), 5050.0f);
}

TEST_F(CollisionCulling, StoredBoxesDoNotGrowOverManyFrames)
{
    PlaceSkater(3000, 0, 0);
    const btVector3 min = ground->getBroadphaseHandle()->m_aabbMin;
    const btVector3 max = ground->getBroadphaseHandle()->m_aabbMax;
    // The margin must be applied to a copy. If each pass wrote the grown box back, the ground's
    // edge would go 950, 1850, 2750, 3650, and the fourth pass would already reach the skater at
    // 3000 and switch the body on.
    for (int frame = 0; frame < 100; ++frame) {
        Cull();
        world->m_collisionWorld->performDiscreteCollisionDetection();
    }
    EXPECT_FALSE(IsOn(ground));
    EXPECT_EQ(ground->getBroadphaseHandle()->m_aabbMin, min);
    EXPECT_EQ(ground->getBroadphaseHandle()->m_aabbMax, max);
}

TEST_F(CollisionCulling, UnloadingFreesTheWholeCollisionWorld)
{
    // The ground and pipe pointers must not be used after this call. The fixture's tear-down still
    // runs on the unloaded world.
    world->Unload();
    EXPECT_EQ(world->m_collisionWorld, nullptr);
    EXPECT_EQ(world->m_broadphase, nullptr);
    EXPECT_TRUE(world->m_collisionShapes.empty());
    EXPECT_TRUE(world->m_triangleMeshes.empty());
    EXPECT_TRUE(world->m_areaBodies[0].empty());
}

// Two spheres whose proxies have the given boxes, handed to the near
// callback as one pair.
class NearCallback : public CollisionCulling
{
protected:
    // The proxies' boxes are given freely and have nothing to do with the spheres' real size, so
    // only the callback's own test of the boxes decides. Group 1 with mask -1 lets the pair
    // through the ordinary filter.
    bool Handed(const btVector3& min0, const btVector3& max0, const btVector3& min1, const btVector3& max1)
    {
        btSphereShape sphere(1);
        btCollisionObject a, b;
        a.setCollisionShape(&sphere);
        b.setCollisionShape(&sphere);
        btBroadphaseProxy proxy0(min0, max0, &a, 1, -1);
        btBroadphaseProxy proxy1(min1, max1, &b, 1, -1);
        btBroadphasePair pair(proxy0, proxy1);
        btDispatcherInfo info;
        customNearCallback(pair, *world->m_dispatcher, info);
        // A new pair has no algorithm. Bullet creates one when the pair is dispatched to the
        // narrow phase, so a non-null pointer shows that the callback let it through.
        const bool handed = pair.m_algorithm != nullptr;
        if (handed) {
            // The algorithm lives in memory handed out by the dispatcher, so it is destroyed by
            // hand and the memory given back, not deleted. This happens while the shapes and
            // objects it was made for still exist.
            pair.m_algorithm->~btCollisionAlgorithm();
            world->m_dispatcher->freeCollisionAlgorithm(pair.m_algorithm);
        }
        return handed;
    }
};

TEST_F(NearCallback, APairReachesTheNarrowPhaseWhenBothBoxesReachTheSkaterOrBothTheCamera)
{
    PlaceSkater(0, 0, 0);
    UseCamera(1000, 0, 0, false);
    const btVector3 skaterMin(-10, -10, -10), skaterMax(10, 10, 10);
    const btVector3 cameraMin(990, -10, -10), cameraMax(1010, 10, 10);
    EXPECT_TRUE(Handed(skaterMin, skaterMax, skaterMin, skaterMax));
    EXPECT_TRUE(Handed(cameraMin, cameraMax, cameraMin, cameraMax));
    EXPECT_FALSE(Handed(skaterMin, skaterMax, cameraMin, cameraMax)) << "one each";
    // Reach: 200 across, 500 above, 50000 below.
    EXPECT_TRUE(Handed(btVector3(200, 200, 500), btVector3(300, 300, 600), skaterMin, skaterMax));
    // The second box surrounds the skater in all of these calls, so the first alone decides. A
    // minimum of exactly 200 still counts as reached, 201 does not.
    EXPECT_FALSE(Handed(btVector3(201, 0, 0), btVector3(300, 10, 10), skaterMin, skaterMax));
    EXPECT_FALSE(Handed(btVector3(0, 0, 501), btVector3(10, 10, 600), skaterMin, skaterMax));
    // Below the skater it is the top of the box that counts: -50000 just touches the reach, and
    // -50001 in the next call misses it.
    EXPECT_TRUE(Handed(btVector3(0, 0, -60000), btVector3(10, 10, -50000), skaterMin, skaterMax));
    EXPECT_FALSE(Handed(btVector3(0, 0, -60000), btVector3(10, 10, -50001), skaterMin, skaterMax));
}

} // namespace
