/*
 * Checks what the skater learns from the rays it casts: where nine of them start and end, how
 * often some are cast, and how their hits decide grounding, snapping, ground distance and surface
 * angles. A test builds static boxes, makes the skater, places it and calls the probe methods
 * directly, with no simulation step. CastAllRays fills the m_ray arrays, and UpdateGroundCollision
 * and SetOnGround then work from those results, so the cast comes first. CalcGroundDistAndRot and
 * getHeightFromFloor are handed a world to look into and need no earlier pass. A standing skater
 * has its origin 80 above the ground.
 */
#include "support/SkaterRig.h"

#include <cmath>

namespace {

using testsupport::SkaterRig;

const float kCos30 = std::cos(30.0f * 3.14159265f / 180.0f);

// Degrees equal up to whole turns (-0 and 359.9999 are one angle).
void ExpectSameAngles(const engine::core::vector3df& actual, const engine::core::vector3df& expected)
{
    const float a[] = { actual.X, actual.Y, actual.Z }, e[] = { expected.X, expected.Y, expected.Z };
    // std::remainder folds the difference into -180 to 180, so 359.9999 against 0 leaves -0.0001
    // and passes.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::remainder(a[i] - e[i], 360.0f), 0.0f, 0.01f) << "angle " << i;
}

class SkaterProbesTest : public SkaterRig
{
protected:
    btCollisionWorld* collision() { return &world.world(); }
    // Probes once from `origin` (upright, heading 0) over what the test built.
    void ProbeFrom(const btVector3& origin)
    {
        Place(origin, 0.0f);
        // The rays start from the placed transform and the ground update reads their hits, so
        // these three calls can't be reordered.
        skater->CastAllRays(collision(), kDt);
        skater->UpdateGroundCollision(collision());
    }
    float Origin(int axis) const { return world.ghost()->getWorldTransform().getOrigin()[axis]; }
};

TEST_F(SkaterProbesTest, NineRaysRunFromTheSkatersOwnFrameTurnedAndTilted)
{
    Make();
    // Heading pi/2 (forward +X) with the nose raised 30 degrees.
    const btMatrix3x3 rows(0.0f, -1.0f, 0.0f, kCos30, 0.0f, 0.5f, -0.5f, 0.0f, kCos30);
    // The matrix rows, not its columns, are the skater's side, forward and up axes in world space.
    Place(btVector3(100.0f, 200.0f, 300.0f), rows);
    // No world is given: the end points are laid out all the same, and they are all this test
    // reads.
    skater->CastAllRays(nullptr, kDt);

    struct Ray
    {
        int index;
        btVector3 from, to;
    };
    // With forward (0.866, 0, 0.5) and up (-0.5, 0, 0.866), ray 0 runs 1000 down the up axis: 100
    // + 500 and 300 - 866.03. Rays 1 to 3 start 50 below the origin on that axis, rays 4 and 5
    // start 38.5 ahead and 27.5 behind. Rays 6 to 8 drop 10000 straight down the world's Z
    // whatever the tilt; 7 and 8 start 500 and 180 ahead and 1000 higher.
    const Ray rays[] = {
        { 0, { 100.00f, 200.00f, 300.00f }, { 600.00f, 200.00f, -566.03f } },
        { 1, { 125.00f, 200.00f, 256.70f }, { 8785.25f, 200.00f, 5256.70f } },
        { 2, { 125.00f, 190.00f, 256.70f }, { 125.00f, 690.00f, 256.70f } },
        { 3, { 125.00f, 210.00f, 256.70f }, { 125.00f, -290.00f, 256.70f } },
        { 4, { 133.34f, 200.00f, 319.25f }, { 633.34f, 200.00f, -546.78f } },
        { 5, { 76.18f, 200.00f, 286.25f }, { 576.18f, 200.00f, -579.78f } },
        { 6, { 100.00f, 200.00f, 300.00f }, { 100.00f, 200.00f, -9700.00f } },
        { 7, { 533.01f, 200.00f, 1550.00f }, { 533.01f, 200.00f, -8450.00f } },
        { 8, { 255.88f, 200.00f, 1390.00f }, { 255.88f, 200.00f, -8610.00f } },
    };
    for (const Ray& ray : rays) {
        SCOPED_TRACE(ray.index);
        ExpectNear(skater->m_rayFrom[ray.index], ray.from, 0.02f);
        ExpectNear(skater->m_rayTo[ray.index], ray.to, 0.05f);
    }
}

TEST_F(SkaterProbesTest, FlatGroundThrottlesTheBoardRaysAndAMissingAheadRay)
{
    // Ground under the board only: ray 7, 500 ahead, finds nothing.
    world.AddBox(btVector3(0.0f, 0.0f, -50.0f), btVector3(100.0f, 100.0f, 50.0f));
    Make();
    int casts[Skater::kRayCount] = {};
    for (int step = 0; step < 30; ++step) {
        skater->CastAllRays(collision(), kDt);
        // m_rayEnabled tells which rays the latest pass cast, so it has to be read after every
        // pass.
        for (int ray = 0; ray < Skater::kRayCount; ++ray)
            casts[ray] += skater->m_rayEnabled[ray] ? 1 : 0;
    }
    ASSERT_TRUE(skater->IsGrounded());
    // Thirty passes at one in four would be 7.5 casts; 6 to 8 leaves room for where the count
    // starts.
    for (int ray : { 4, 5 }) {
        SCOPED_TRACE(ray);
        EXPECT_GE(casts[ray], 6); // about one pass in four
        EXPECT_LE(casts[ray], 8);
    }
    EXPECT_GE(casts[7], 3); // every 0.25 s
    EXPECT_LE(casts[7], 4);
    // These rays are cast on each pass, even over flat ground. Ray 8 is in neither list, so its
    // rate is not pinned here.
    for (int ray : { 0, 1, 2, 3, 6 })
        EXPECT_EQ(casts[ray], 30) << ray;
    // A sloped hit is never throttled.
    skater->m_rayNormal[4].setValue(0.0f, 0.6f, 0.8f);
    // The pass decides from the normal stored by an earlier cast, so planting a slope there is
    // enough to bring ray 4 back at once.
    skater->CastAllRays(collision(), kDt);
    EXPECT_TRUE(skater->m_rayEnabled[4]);
}

TEST_F(SkaterProbesTest, TheGroundsFirstTagSetsHowFarBelowTheSkaterTouches)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int> tags;
        float height;
        bool grounded;
        float originZ;
    };
    // The reach hangs on the tag: 120 is within tag 11's and past tag 9's, while 100 is within tag
    // 9's and past the 95 of tag 2. Ground that is caught moves the origin to 80; ground that is
    // missed leaves it at the starting height. The skater is reused, so the second case also shows
    // that the grounding of the first is dropped.
    const Case cases[] = {
        { "tag 11 catches ground 120 below and snaps onto it", { 11 }, 120.0f, true, 80.0f },
        { "tag 9 does not", { 9 }, 120.0f, false, 120.0f },
        { "a quarter pipe tag keeps 95: 100 below is not ground", { 2 }, 100.0f, false, 100.0f },
        { "tag 9 catches 100 below", { 9 }, 100.0f, true, 80.0f },
    };
    btCollisionObject* ground = world.AddGround();
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Tag(ground, c.tags);
        ProbeFrom(btVector3(0.0f, 0.0f, c.height));
        EXPECT_EQ(skater->IsGrounded(), c.grounded);
        EXPECT_FLOAT_EQ(Origin(2), c.originZ);
    }
}

TEST_F(SkaterProbesTest, ASnapPutsTheOriginEightyAlongTheUpAxisFromTheHit)
{
    world.AddGround();
    Make();
    const btMatrix3x3 rows(1.0f, 0.0f, 0.0f, 0.0f, kCos30, 0.5f, 0.0f, -0.5f, kCos30);
    Place(btVector3(0.0f, 0.0f, 70.0f), rows);
    skater->CastAllRays(collision(), kDt);
    skater->UpdateGroundCollision(collision());
    // Ray 0 runs down the up axis and meets the ground 70 / cos 30 away.
    const btVector3 hit = btVector3(0.0f, 0.0f, 70.0f) - (70.0f / kCos30) * rows[2];
    // The hit lies 80.83 down the tilted axis at (0, 40.41, 0); going 80 back up that axis gives
    // (0, 0.41, 69.28). A snap along the world's Z would end at height 80 instead.
    ExpectNear(world.ghost()->getWorldTransform().getOrigin(), hit + 80.0f * rows[2], 0.01f);
}

TEST_F(SkaterProbesTest, GroundRaysAddEachSlopeOnceAndNeverFlatGround)
{
    struct Slab
    {
        float centreY, halfY, angleDegrees;
    };
    struct Case
    {
        const char* what;
        std::vector<Slab> slabs;
        btVector3 normal;
        bool centreHit;
    };
    // Slabs tilted about X: their tops face (0, -sin a, cos a). The
    // vertical rays run 20 ahead, 20 behind and under the middle.
    const float s10 = std::sin(0.17453293f), c10 = std::cos(0.17453293f);
    const btVector3 back(0.0f, -s10, c10), front(0.0f, -0.5f, kCos30);
    // In the second case the 10 degree slab spans about y -36.7 to 6.7 and catches the rays at -20
    // and 0, while the 30 degree slab spans 15.3 to 44.7 and catches the ray at 20. The two equal
    // normals count once; counted twice, the gentler slope would pull the mean its way.
    const Case cases[] = {
        { "flat ground counts as straight up", { { 0.0f, 500.0f, 0.0f } }, btVector3(0, 0, 1), true },
        { "the slope under the middle and the back once, the front's once",
          { { -15.0f, 22.0f, 10.0f }, { 30.0f, 17.0f, 30.0f } },
          (front + back).normalized(),
          true },
        { "nothing under the middle", { { 30.0f, 17.0f, 30.0f } }, btVector3(0, 0, 0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world, so the slabs of an earlier case can't be hit. The skater
        // stays in the rig's world and only looks into the one it is passed.
        testsupport::MiniWorld slabs;
        for (const Slab& slab : c.slabs) {
            const btQuaternion tilt(btVector3(1.0f, 0.0f, 0.0f), slab.angleDegrees * 0.017453293f);
            const btVector3 top(0.0f, slab.centreY, 0.0f);
            // The box reaches 10 to each side of its centre, so the centre goes 10 down the tilted
            // normal to bring the top face through `top`.
            const btVector3 centre = top - quatRotate(tilt, btVector3(0.0f, 0.0f, 10.0f));
            slabs.AddStatic(std::make_unique<btBoxShape>(btVector3(200.0f, slab.halfY, 10.0f)),
                            btTransform(tilt, centre));
        }
        if (!skater)
            Make();
        Place(btVector3(0.0f, 0.0f, 200.0f), 0.0f);
        skater->CalcGroundDistAndRot(&slabs.world());
        if (c.centreHit) {
            const engine::core::vector3df expected =
                skater->GetPlayerToSurfaceOrientation(c.normal.x(), c.normal.y(), c.normal.z());
            ExpectSameAngles(skater->m_surfaceRotation, expected);
            EXPECT_GT(skater->m_groundDistance, 5.0f);
            // The shadow lies 5 off the surface along its normal, counted from the feet 75 below
            // the origin: -70 over flat ground.
            EXPECT_NEAR(skater->m_shadowOffset.Z, 5.0f * c.normal.z() - 75.0f, 0.01f);
        } else {
            // A miss under the middle discards the slope that the front ray met: the result is
            // level at heading 0, with distance 0 instead of the least value of 5 that a hit gets.
            EXPECT_EQ(skater->m_groundDistance, 0.0f);
            EXPECT_EQ(skater->m_surfaceRotation, engine::core::vector3df(0.0f, 0.0f, 90.0f));
            EXPECT_EQ(skater->m_shadowOffset, engine::core::vector3df(0.0f, 0.0f, -75.0f));
        }
    }
}

TEST_F(SkaterProbesTest, GroundDistanceOverFlatGroundIsMeasuredFromAboveTheFeetAndNeverBelowFive)
{
    world.AddGround();
    Make();
    struct Case
    {
        float originZ, distance;
    };
    // The rays start 75 below the origin plus 30, and report 30 less.
    for (const Case& c : { Case{ 200.0f, 125.0f }, Case{ 80.0f, 5.0f }, Case{ 60.0f, 5.0f } }) {
        // From 200 the ray starts at 155 and reports 125. From 60 it starts at 15 and would report
        // -15, which is raised to 5.
        Place(btVector3(0.0f, 0.0f, c.originZ), 0.0f);
        skater->CalcGroundDistAndRot(collision());
        EXPECT_NEAR(skater->m_groundDistance, c.distance, 0.5f) << c.originZ;
    }
    EXPECT_EQ(skater->m_surfaceRotation, engine::core::vector3df(0.0f, 0.0f, 90.0f));
}

TEST_F(SkaterProbesTest, LowersOntoTheGroundBelowOrStaysWithNothingThere)
{
    struct Case
    {
        const char* what;
        float x, height, originZ;
    };
    const Case cases[] = {
        { "lowered onto the ground", 0.0f, 420.0f, 80.0f },
        // Lowering by -1 would raise the skater: it stays.
        { "nothing below", 5000.0f, -1.0f, 500.0f },
    };
    world.AddBox(btVector3(0.0f, 0.0f, -50.0f), btVector3(200.0f, 200.0f, 50.0f));
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied and the guard raised again for each case, so the single update
        // counted below belongs to this call.
        skaterWorld.collisionUpdates.clear();
        skaterWorld.guarded = true;
        Place(btVector3(c.x, 0.0f, 500.0f), 0.0f);
        skater->SetSkaterToPositionToGround();
        // 500 less the 80 that the origin stands above the ground gives 420. The -1 is an answer
        // for no ground, not a distance to move by.
        EXPECT_EQ(skater->m_heightFromFloor, c.height);
        EXPECT_FLOAT_EQ(Origin(2), c.originZ);
        // The world's guard was lifted for this refresh.
        ASSERT_EQ(skaterWorld.collisionUpdates.size(), 1u);
        EXPECT_EQ(skaterWorld.collisionUpdates[0].radius, 400.0f);
        EXPECT_TRUE(skaterWorld.collisionUpdates[0].all);
    }
}

TEST_F(SkaterProbesTest, SetOnGroundStandsTheFeetOnTheGroundFoundStraightDown)
{
    world.AddGround(10.0f);
    Make();
    Place(btVector3(5.0f, 6.0f, 400.0f), 0.0f);
    // SetOnGround uses the hit of the straight-down ray, so a pass has to run first.
    skater->CastAllRays(collision(), kDt);
    skater->SetOnGround(collision());
    // The hit lies 390 down a ray of 10000: float fractions carry 0.03.
    ExpectNear(world.ghost()->getWorldTransform().getOrigin(), btVector3(5.0f, 6.0f, 90.0f), 0.05f);
    // The object's position is at the feet, 80 below the ghost's origin, and the scene node has to
    // move with it.
    EXPECT_TRUE(skater->GetPosition().equals(engine::core::vector3df(5.0f, 6.0f, 10.0f), 0.05f));
    EXPECT_EQ(skater->GetSceneNode()->getPosition(), skater->GetPosition());
}

TEST_F(SkaterProbesTest, HeightOfAPointAboveTheFloorLessTheHalfHeight)
{
    world.AddGround();
    Make();
    struct Case
    {
        float z, height;
    };
    // The height is that of the given point, not of the skater: 300 - 80 is 220, and 50 - 80 is
    // raised to 0. From under the ground nothing is found below, which answers -1.
    for (const Case& c : { Case{ 300.0f, 220.0f }, Case{ 50.0f, 0.0f } })
        EXPECT_NEAR(skater->getHeightFromFloor(collision(), btVector3(900.0f, 0.0f, c.z)), c.height, 0.05f) << c.z;
    EXPECT_EQ(skater->getHeightFromFloor(collision(), btVector3(900.0f, 0.0f, -500.0f)), -1.0f);
}

TEST_F(SkaterProbesTest, TransposeSwapsTheRotationAndKeepsTheOrigin)
{
    Make();
    const btMatrix3x3 rows(0.0f, -1.0f, 0.0f, kCos30, 0.0f, 0.5f, -0.5f, 0.0f, kCos30);
    Place(btVector3(1.0f, 2.0f, 3.0f), rows);
    // Only the 3x3 part is transposed. A full inverse would also turn and negate the origin. A
    // second call would bring the first rotation back.
    skater->transposeWorldTransform();
    const btTransform& t = world.ghost()->getWorldTransform();
    for (int i = 0; i < 3; ++i)
        ExpectNear(t.getBasis()[i], rows.getColumn(i), 0.0f);
    ExpectNear(t.getOrigin(), btVector3(1.0f, 2.0f, 3.0f), 0.0f);
}

} // namespace
