/*
 * Casts rays through small Bullet worlds to check how walls push the chase camera in towards the
 * skater. The first tests establish what the rest relies on: the pieces MiniWorld builds and the
 * ray callback that passes over one object. In the camera tests the target's ghost and the camera
 * share a world, which has to be handed over before the step; the step turns the blocked part of
 * the ray into m_push, and that moves both the camera and its look-at point. Expected positions
 * are worked out from the fixture's rest position, with the target at the origin.
 */
#include "ChaseCameraFixture.h"

#include "Game/World/ClosestNotMe.h"
#include "support/MiniWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace cameratest {
namespace {

using engine::core::vector3df;
using testsupport::MiniWorld;

TEST(MiniWorldTest, StaticPiecesMeetRaysAndTheGhostButNeverEachOther)
{
    MiniWorld world;
    world.AddTriangleGround(20000, 4000.0f);
    // The boxes reach from z = -10 to 50 and so cut into the ground, but with 100 between centres
    // and 60 of width they leave gaps of 40 among themselves. The ghost starts far from all of
    // them.
    for (int i = 0; i < 20; ++i)
        world.AddBox(btVector3(i * 100.0f - 1000.0f, 0, 20), btVector3(30, 30, 30));
    world.AddGhost(btVector3(5000, 5000, 500));
    world.detectCollisions();
    EXPECT_EQ(world.manifoldCount(), 0) << "the boxes stand on the ground, yet no pair of statics is tested";

    // This puts the ghost just above the first box, whose top is at 50. Setting a transform does
    // not refresh the bounds the broadphase works with, so updateAabbs has to come before the
    // detection.
    world.ghost()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-1000, 0, 60)));
    world.world().updateAabbs();
    world.detectCollisions();
    // An assertion, because the next line reads manifold 0 and needs it to exist.
    ASSERT_EQ(world.manifoldCount(), 1);
    EXPECT_GT(world.world().getDispatcher()->getManifoldByIndexInternal(0)->getNumContacts(), 0);
    EXPECT_EQ(world.ghost()->getOverlappingPairCache()->getNumOverlappingPairs(), 1);
}

TEST(MiniWorldTest, GroundsRampsAndWallsStandWhereAsked)
{
    MiniWorld world;
    world.AddGround(5.0f);
    world.AddTriangleGround(8, 1000.0f, 7.0f);
    world.AddRamp(btVector3(0, 2000, 0), 30.0f, 400.0f, 200.0f);
    world.AddWall(btVector3(3000, -100, 0), btVector3(3000, 100, 0), 300.0f);

    // The first ray falls outside the triangle ground and meets the plane at 5; the second meets
    // the triangles at 7 before the plane. The ramp starts at y = 2000, so 100 further on it is
    // 100 tan 30 = 57.7 high. The wall's centre line is at x = 3000 and its face 5 nearer.
    const struct
    {
        btVector3 from, to, hit;
    } rays[] = {
        { { 2000, 0, 100 }, { 2000, 0, -100 }, { 2000, 0, 5 } },
        { { 100, 100, 100 }, { 100, 100, -100 }, { 100, 100, 7 } },
        { { 0, 2100, 500 }, { 0, 2100, -100 }, { 0, 2100, 100 * std::tan(30.0f * 3.14159265f / 180.0f) } },
        { { 2900, 0, 100 }, { 3100, 0, 100 }, { 2995, 0, 100 } },
    };
    for (const auto& r : rays) {
        btCollisionWorld::ClosestRayResultCallback ray(r.from, r.to);
        world.world().rayTest(r.from, r.to, ray);
        ASSERT_TRUE(ray.hasHit());
        EXPECT_NEAR(ray.m_hitPointWorld.distance(r.hit), 0.0f, 0.1f) << "within Bullet's margin";
    }
}

TEST(ClosestNotMeTest, TheIgnoredObjectIsPassedOverAndEveryOtherHitKeptLikeBulletsClosestHit)
{
    MiniWorld world;
    btCollisionObject* box = world.AddBox(btVector3(0, 100, 40), btVector3(20, 20, 20), 45.0f);
    btCollisionObject* ghost = world.AddGhost(btVector3(0, 0, 40));
    const btVector3 from(10, -200, 40), to(10, 300, 40);

    // The ghost stands nearer to the ray's start than the box. The callback told to ignore it must
    // report the box, while Bullet's own closest-hit callback on the same ray reports the ghost.
    ClosestNotMe notMe(ghost, from, to);
    world.world().rayTest(from, to, notMe);
    btCollisionWorld::ClosestRayResultCallback plain(from, to);
    world.world().rayTest(from, to, plain);
    ASSERT_TRUE(notMe.hasHit());
    EXPECT_EQ(notMe.m_collisionObject, box);
    EXPECT_EQ(plain.m_collisionObject, ghost);

    // The box turned by 45 degrees shows a diagonal face: its normal turned with it.
    const float face = 100.0f - 20.0f * std::sqrt(2.0f) + 10.0f;
    // At x = 10 the face lies at 100 - 28.28 + 10 = 81.72, so the hit is 281.72 along a ray of
    // 500, a fraction of 0.563.
    EXPECT_NEAR(notMe.m_closestHitFraction, (face + 200.0f) / 500.0f, 1e-3f);
    EXPECT_NEAR(notMe.m_hitPointWorld.distance(btVector3(10, face, 40)), 0.0f, 0.1f);
    EXPECT_NEAR(notMe.m_hitNormalWorld.x(), std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(notMe.m_hitNormalWorld.y(), -std::sqrt(0.5f), 1e-3f);

    // With null as the object to ignore nothing is passed over, and the nearest hit is the ghost
    // again.
    ClosestNotMe nobody(nullptr, from, to);
    world.world().rayTest(from, to, nobody);
    EXPECT_EQ(nobody.m_collisionObject, ghost);
}

// The camera at rest behind a target at the origin, its ray in a small world.
class CameraRayTest : public ChaseCameraTest
{
protected:
    void SetUp() override
    {
        ChaseCameraTest::SetUp();
        // The camera's ray starts close to the skater's own ghost, so the target has to name the
        // ghost for the ray to pass it over.
        target.state.ghost = world.AddGhost(btVector3(0, 0, 40));
        camera->SetCollisionWorld(&world.world());
    }

    static vector3df rest() { return vector3df(kRestX, kRestY, kRestZ); }
    // From the camera at rest towards the ray's start above the target.
    static vector3df towardsTarget() { return (vector3df(0, 0, 40) - rest()).normalize(); }

    // The push a wall face at height-free y gives the camera at rest: the
    // blocked part of the ray, 20 more, less one step of decay.
    static float pushFromFaceAt(float faceY)
    {
        // The ray starts 0.1 from the point above the target and ends 10 beyond the camera. The
        // wall runs across y, so the y values alone give the fraction. If a ray 240 long were
        // blocked half way, the push would be 120 + 20 - 16.67 = 123.33, the last term being 500
        // units a second over a step of 1/30 s.
        const vector3df dir = towardsTarget();
        const vector3df from = vector3df(0, 0, 40) - dir * 0.1f;
        const vector3df to = rest() - dir * 10.0f;
        const float fraction = (from.Y - faceY) / (from.Y - to.Y);
        return (1.0f - fraction) * (to - from).getLength() + 20.0f - 500.0f / 30.0f;
    }

    // The push a fresh camera takes in its first step behind a target set
    // up by `set`, with its ghost at `ghostAt` and a wall across y = wallY
    // (none for 0).
    float firstPush(void (*set)(testsupport::TestTarget&), float wallY, const btVector3& ghostAt)
    {
        // A world, target and camera of its own for each call, so neither an earlier push nor the
        // fixture's walls leak in. The probe is declared last and therefore destroyed first, while
        // the target and world it points to still exist.
        MiniWorld local;
        testsupport::TestTarget subject;
        subject.state.ghost = local.AddGhost(ghostAt);
        if (wallY != 0.0f)
            local.AddWall(btVector3(-500, wallY, 0), btVector3(500, wallY, 0), 300.0f);
        set(subject);
        ChaseCameraProbe probe(&scene);
        probe.SetTarget(&subject);
        probe.SetCollisionWorld(&local.world());
        probe.Update(0);
        return probe.m_push;
    }

    MiniWorld world;
};

TEST_F(CameraRayTest, AWallBetweenSkaterAndCameraPushesItAlongTheRayAndThePushDecays)
{
    // The wall is 10 thick, which puts the face towards the skater at y = -195.
    world.AddWall(btVector3(-500, -200, 0), btVector3(500, -200, 0), 300.0f);
    steps(1);
    const float push = pushFromFaceAt(-195.0f);
    EXPECT_NEAR(camera->m_push, push, 0.05f);
    // Along the ray, then off the wall's face (y = -195) by the near
    // plane's reach.
    vector3df moved = rest() + towardsTarget() * push;
    // For a near value of 10 the reach is 13, so the camera may not be further back than y = -182.
    moved.Y = std::max(moved.Y, -195.0f + camera->GetNearValue() * 1.3f);
    EXPECT_NEAR(node()->getAbsolutePosition().getDistanceFrom(moved), 0.0f, 0.05f);
    // The look-at point comes in towards the ray's start in proportion.
    const vector3df eye(0, 0, 40), look(kLookX, 0, kLookZ);
    const vector3df lookIn = look + (eye - look) * (push / (eye - rest()).getLength());
    EXPECT_NEAR(node()->getTarget().getDistanceFrom(lookIn), 0.0f, 0.05f);

    // Without a world there is no ray to renew the push, so one step takes off 16.67 and nothing
    // else.
    camera->SetCollisionWorld(nullptr);
    steps(1);
    EXPECT_NEAR(camera->m_push, push - 500.0f / 30.0f, 0.05f);
}

TEST_F(CameraRayTest, WhatCannotPushTheCamera)
{
    // Where the camera's ray crosses y = -100 on its way out.
    const btVector3 onTheRay(kRestX * 100.0f / -kRestY, -100.0f, 40.0f + (kRestZ - 40.0f) * 100.0f / -kRestY);
    // The rows with a wall at -200 use the one that does push in the test above, so there the zero
    // comes from the target's state. In the first row the wall is too near the skater, and in the
    // second his ghost sits on the ray itself.
    const struct
    {
        const char* name;
        float wallY; // 0: no wall
        btVector3 ghostAt;
        void (*set)(testsupport::TestTarget&);
    } cases[] = {
        { "a wall close to the skater", -20.0f, { 0, 0, 40 }, [](testsupport::TestTarget&) {} },
        { "the skater's own ghost", 0.0f, onTheRay, [](testsupport::TestTarget&) {} },
        { "a vert air",
          -200.0f,
          { 0, 0, 40 },
          [](testsupport::TestTarget& t) { t.state.launchedFromRamp = t.state.inVertAir = true; } },
        { "a fast tilted skater",
          -200.0f,
          { 0, 0, 40 },
          [](testsupport::TestTarget& t) {
              t.state.tilted = true;
              t.velocity = vector3df(0, 11, 0);
          } },
        { "a fast skater facing down under a pitched view",
          -200.0f,
          { 0, 0, 40 },
          [](testsupport::TestTarget& t) {
              t.front = vector3df(0, 0.7f, -0.7f);
              t.state.cameraPitchHint = 30.0f;
              t.velocity = vector3df(0, 11, 0);
          } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(firstPush(c.set, c.wallY, c.ghostAt), 0.0f);
    }
}

TEST_F(CameraRayTest, TheRayRunsUnlessEveryPartOfASkipRuleHolds)
{
    // Each row leaves out one part of a rule that stops the ray in the table above, and the push
    // must come back. The speeds of 9 and 11 lie on either side of the limit for a fast skater.
    const struct
    {
        const char* name;
        void (*set)(testsupport::TestTarget&);
    } cases[] = {
        { "launched from a ramp, not in vert air",
          [](testsupport::TestTarget& t) { t.state.launchedFromRamp = true; } },
        { "in vert air, not launched from a ramp", [](testsupport::TestTarget& t) { t.state.inVertAir = true; } },
        { "tilted but slow",
          [](testsupport::TestTarget& t) {
              t.state.tilted = true;
              t.velocity = vector3df(0, 9, 0);
          } },
        { "fast alone", [](testsupport::TestTarget& t) { t.velocity = vector3df(0, 11, 0); } },
        { "facing down, fast, view level",
          [](testsupport::TestTarget& t) {
              t.front = vector3df(0, 0.7f, -0.7f);
              t.velocity = vector3df(0, 11, 0);
          } },
        { "facing down under a pitched view, slow",
          [](testsupport::TestTarget& t) {
              t.front = vector3df(0, 0.7f, -0.7f);
              t.state.cameraPitchHint = 30.0f;
          } },
        { "fast under a pitched view, facing ahead",
          [](testsupport::TestTarget& t) {
              t.state.cameraPitchHint = 30.0f;
              t.velocity = vector3df(0, 11, 0);
          } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(firstPush(c.set, -200.0f, btVector3(0, 0, 40)), 0.0f);
    }
}

TEST_F(CameraRayTest, ADroppedInSkaterKeepsItsCameraUnpushed)
{
    world.AddWall(btVector3(-500, -200, 0), btVector3(500, -200, 0), 300.0f);
    target.state.droppedIn = true;
    steps(1);
    // The push is still worked out during a drop-in; it is just not applied to the position.
    EXPECT_GT(camera->m_push, 0.0f);
    EXPECT_NEAR(node()->getAbsolutePosition().getDistanceFrom(rest()), 0.0f, 1e-3f);
}

// The angle in degrees between the camera's view and the way to `point`.
float OffView(engine::scene::ICameraSceneNode* node, const vector3df& point)
{
    const vector3df eye = node->getAbsolutePosition();
    const vector3df view = (node->getTarget() - eye).normalize();
    const vector3df way = (point - eye).normalize();
    // Rounding can lift the dot product of two unit vectors a little above 1, where acos gives
    // NaN.
    return std::acos(std::min(1.0f, view.dotProduct(way))) * 180.0f / 3.14159265f;
}

TEST_F(CameraRayTest, AWallAtTheSkatersBackLeavesHimWholeInViewFromAbove)
{
    // The near face is at y = -55, so there is little room behind the skater, and the camera has
    // to go up to keep his feet and head in view.
    world.AddWall(btVector3(-500, -60, 0), btVector3(500, -60, 0), 300.0f);
    steps(5);
    const vector3df eye = node()->getAbsolutePosition();
    ASSERT_GT(eye.Y, -60.0f) << "pushed in front of the wall";
    EXPECT_GT(eye.Z, 100.0f) << "raised above the skater's head";
    // Half the 48 degrees of the view's height.
    for (float height : { 0.0f, 50.0f, 100.0f }) {
        SCOPED_TRACE(height);
        EXPECT_LT(OffView(node(), vector3df(0, 0, height)), 24.0f);
    }
}

TEST_F(CameraRayTest, ACameraPushedOffASlantingWallKeepsItsNearPlaneOutOfIt)
{
    // A wall that the camera's ray meets at 20 degrees, the skater's side
    // of it where the ray starts.
    const vector3df ray = -towardsTarget();
    // The angle of 20 degrees is measured in the ground plane, where the wall runs. Its centre
    // lies on the ray, 120 from the start, and it extends 400 to both sides.
    const float heading = std::atan2(ray.Y, ray.X) + 20.0f * 3.14159265f / 180.0f;
    const vector3df along(std::cos(heading), std::sin(heading), 0.0f);
    const vector3df centre = vector3df(0, 0, 40) + ray * 120.0f;
    world.AddWall(btVector3(centre.X - 400 * along.X, centre.Y - 400 * along.Y, 0),
                  btVector3(centre.X + 400 * along.X, centre.Y + 400 * along.Y, 0), 300.0f, 2.0f);
    steps(1);
    ASSERT_GT(camera->m_push, 0.0f);
    // The wall's face towards the skater, and the camera's distance from it.
    vector3df normal(-along.Y, along.X, 0.0f);
    if (normal.dotProduct(vector3df(0, 0, 40) - centre) < 0.0f)
        normal = -normal;
    // The wall is 2 thick, so its face is 1 off the centre line. The push leaves the camera about
    // 10 + 20 - 16.67 = 13.3 in front of the face along the ray, but at 20 degrees that is less
    // than 4.6 square to it, so the clearance of 1.3 near values takes a further move off the
    // wall.
    const float off = (node()->getAbsolutePosition() - centre).dotProduct(normal) - 1.0f;
    EXPECT_GE(off, camera->GetNearValue() * 1.3f - 0.05f);
}

TEST_F(CameraRayTest, ACameraCloserThan150IsRaisedNotPushedAside)
{
    // Offset and goal are set together, or the step would start easing the camera back to its
    // usual distance.
    camera->m_cameraOffsetGoal.forward = camera->m_cameraOffset.forward = -100.0f;
    steps(1);
    const float distance = vector3df(kRestX, -100.0f, kRestZ).getLength();
    ASSERT_LT(distance, 150.0f);
    // The shortfall below 150 goes into height alone: at a distance of 140 the camera would rise
    // by 10 x 1.38 = 13.8, with x and y unchanged.
    const vector3df raised(kRestX, -100.0f, kRestZ + (150.0f - distance) * 1.38f);
    EXPECT_NEAR(node()->getAbsolutePosition().getDistanceFrom(raised), 0.0f, 1e-3f);
}

} // namespace
} // namespace cameratest
