/*
 * Checks how walls stop a move and how the wall rays and the ramp flag read the surroundings. The
 * sweep tests set a walk, run whole fixed steps and look at the origin reached and the contact the
 * skater keeps. The ray tests don't step: they place the skater, cast, and call
 * UpdateWallCollision, which turns the hits into distances where 100000 stands for no wall. The
 * ramp test plants velocity and ray fractions by hand, so it builds nothing in the world.
 */
#include "support/SkaterRig.h"

#include <cmath>
#include <iterator>

namespace {

using testsupport::SkaterRig;

class SkaterSweepTest : public SkaterRig
{
protected:
    btCollisionWorld* collision() { return &world.world(); }
    btVector3 Origin() const { return world.ghost()->getWorldTransform().getOrigin(); }
    // One fixed step that moves by `walk`, through Bullet's world sweep
    // (the ghost's own sweep sees only what already overlaps its box).
    void Step(const btVector3& walk)
    {
        skater->setUseGhostSweepTest(false);
        Run(1, Every({ 1, true, walk, nullptr }));
    }
    void Probe()
    {
        // UpdateWallCollision reads the hits of the pass, so the cast has to come first.
        skater->CastAllRays(collision(), kDt);
        skater->UpdateWallCollision(collision());
    }
};

TEST_F(SkaterSweepTest, TheMoveArrivesUnlessAWallStopsTheBoxAtItsFace)
{
    struct Case
    {
        const char* what;
        float startY, walk, travelled;
        bool dropIn, contact;
    };
    // The wall's face lies at y = 90; the box reaches 35 ahead of the origin.
    const Case cases[] = {
        { "a free 100-unit move in two passes", -2000.0f, 100.0f, 100.0f, false, false },
        { "a wall 55 past the box's front", 0.0f, 100.0f, 55.0f, false, true },
        { "a wall out of reach", -105.0f, 30.0f, 30.0f, false, false },
        { "dropping in passes through", 0.0f, 100.0f, 100.0f, true, false },
    };
    world.AddGround();
    const btCollisionObject* wall =
        world.AddWall(btVector3(-300.0f, 95.0f, 0.0f), btVector3(300.0f, 95.0f, 0.0f), 300.0f);
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(btVector3(0.0f, c.startY, 80.0f), 0.0f);
        // The drop-in case has the same start and walk as the blocked one, so this flag alone
        // makes the difference.
        skater->m_droppedIn = c.dropIn;
        Step(btVector3(0.0f, c.walk, 0.0f));
        EXPECT_NEAR(Origin().y() - c.startY, c.travelled, 0.1f);
        EXPECT_NEAR(Origin().x(), 0.0f, 0.01f);
        // The third case follows a blocked one, so it also shows that a free step clears the old
        // contact.
        EXPECT_EQ(skater->m_sweepHitObject == wall, c.contact);
        EXPECT_EQ(skater->HasSweepContact(), c.contact);
    }
}

TEST_F(SkaterSweepTest, AgainstAnAngledWallTheSkaterSlidesAndReportsTheContact)
{
    world.AddGround();
    // The line y = x + 60; the box's front left corner starts 5 from it.
    const btCollisionObject* wall =
        world.AddWall(btVector3(-300.0f, -240.0f, 0.0f), btVector3(300.0f, 360.0f, 0.0f), 300.0f);
    Make();
    // The walk is along +Y alone, so the X gained comes from sliding along the wall.
    const Trace trace = Run(6, Every({ 1, true, btVector3(0.0f, 30.0f, 0.0f), nullptr }));
    ASSERT_EQ(trace.size(), 6u);
    const btVector3& end = trace.back().origin;
    EXPECT_GT(end.x(), 20.0f);
    EXPECT_LT(end.y() - end.x(), 8.0f); // the corner stayed on this side
    EXPECT_EQ(skater->m_sweepHitObject, wall);
    EXPECT_TRUE(skater->HasSweepContact());
    // The face turned to the skater has the normal (0.707, -0.707, 0).
    EXPECT_GT(skater->GetSweepNormal().x(), 0.5f);
    // The sweep moves the skater and never turns it.
    for (const Row& row : trace)
        ExpectNear(row.up, btVector3(0.0f, 0.0f, 1.0f), 1e-6f);
}

TEST_F(SkaterSweepTest, SideRaysFindWallsWithinReachThatStandUpright)
{
    struct Case
    {
        const char* what;
        float faceX, normalZ;
        float wall, ray;
    };
    // Ray 3 starts 10 left of the centre line and runs 500 to the right.
    const Case cases[] = {
        { "a wall 40 right", 40.0f, 0.0f, 50.0f, 50.0f },
        { "a wall beyond 110", 110.0f, 0.0f, 100000.0f, 120.0f },
        { "a ramp, normal z 0.5", 40.0f, 0.5f, 100000.0f, 50.0f },
        { "nothing", 0.0f, 0.0f, 100000.0f, 500.0f },
    };
    // Each case stands 2000 further along Y.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The empty case builds no slab but keeps its place at y 6000, out of reach of its
        // neighbour's slab.
        if (c.faceX == 0.0f)
            continue;
        // A slab whose -X face, turned about Y, has that normal.
        const float angle = std::asin(c.normalZ);
        const btVector3 normal(-std::cos(angle), 0.0f, c.normalZ);
        // Ray 3 runs 50 below the origin, at height 30. A tilted face centred at that height is
        // still met exactly at faceX.
        const btVector3 face(c.faceX, 2000.0f * i, 30.0f);
        world.AddStatic(std::make_unique<btBoxShape>(btVector3(10.0f, 300.0f, 300.0f)),
                        btTransform(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), angle), face - 10.0f * normal));
    }
    Make();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Place(btVector3(0.0f, 2000.0f * i, 80.0f), 0.0f);
        Probe();
        EXPECT_NEAR(skater->m_rightWallDistance, c.wall, 0.05f);
        EXPECT_NEAR(skater->m_rightRayDistance, c.ray, 0.05f);
        EXPECT_EQ(skater->m_leftWallDistance, 100000.0f);
    }
}

TEST_F(SkaterSweepTest, FrontDistanceByGroundContactTiltAndJumpStart)
{
    struct Case
    {
        const char* what;
        btVector3 origin;
        float heading;
        bool tilted, jumpStarted;
        float expected;
    };
    // No case measures 77, so finding it again shows that the value was left alone.
    const float kept = 77.0f;
    // The wall's face lies 995 ahead of the origin along +Y.
    const Case cases[] = {
        { "grounded, a wall within half the ray", { 0, 0, 80 }, 0.0f, false, false, 995.0f },
        { "grounded, the wall beyond half", { 0, -5000, 80 }, 0.0f, false, false, 100000.0f },
        { "grounded, nothing ahead", { 0, 0, 80 }, 3.14159265f, false, false, 100000.0f },
        { "in the air the last value stays", { 0, 0, 5000 }, 0.0f, false, false, kept },
        { "a jump just started measures", { 0, 0, 5000 }, 0.0f, false, true, 995.0f },
        { "grounded on a slope, up z 0.9", { 0, 0, 72 }, 0.0f, true, false, 100.0f },
    };
    world.AddGround();
    // The wall is 10000 high so that the skater at 5000 faces it too; otherwise the value kept in
    // the air would prove nothing.
    world.AddWall(btVector3(-300.0f, 1000.0f, 0.0f), btVector3(300.0f, 1000.0f, 0.0f), 10000.0f);
    Make();
    const float s = std::sqrt(1.0f - 0.81f);
    const btMatrix3x3 slope(1.0f, 0.0f, 0.0f, 0.0f, 0.9f, s, 0.0f, -s, 0.9f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tilted)
            Place(c.origin, slope);
        else
            Place(c.origin, c.heading);
        skater->m_frontWallDistance = kept;
        skater->m_jumpStarted = c.jumpStarted;
        Probe();
        EXPECT_NEAR(skater->m_frontWallDistance, c.expected, 0.1f);
        // A jump start counts for one probe: the flag is cleared whether or not it was needed.
        EXPECT_FALSE(skater->m_jumpStarted);
    }
}

TEST_F(SkaterSweepTest, SteepRampFlagNeedsARisingVelocityAndABoardRayOnTheGround)
{
    struct Case
    {
        const char* what;
        float z; // of the unit velocity; 2: standing still
        bool touching;
        float jumpTimer;
        bool expected;
    };
    // The limit for the upward part lies between 0.84 and 0.9. A jump timer of 0.5 rules the ramp
    // out, while -1 lets it count.
    const Case cases[] = {
        { "straight up a vert wall", 0.9f, true, -1.0f, true },
        { "not steep enough", 0.84f, true, -1.0f, false },
        { "no board ray touching", 0.9f, false, -1.0f, false },
        { "a jump rising", 0.9f, true, 0.5f, false },
        { "going down", -0.9f, true, -1.0f, false },
        { "standing still", 2.0f, true, -1.0f, false },
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The planted speed is 200, so z 0.9 becomes (0, 87.2, 180). The case marked 2 gets a zero
        // vector, which has no direction to normalise.
        skater->m_velocity =
            c.z > 1.0f ? btVector3(0, 0, 0) : 200.0f * btVector3(0.0f, std::sqrt(1.0f - c.z * c.z), c.z);
        skater->m_rayFraction[0] = skater->m_rayFraction[5] = 1.0f;
        // Ray 4 alone is made to touch, at a twentieth of its length; rays 0 and 5 stay at 1, the
        // value of a miss.
        skater->m_rayFraction[4] = c.touching ? 0.05f : 1.0f;
        skater->m_jumpTimer = c.jumpTimer;
        // Starting from the opposite answer means the call has to write the flag, both when
        // setting and when clearing it.
        skater->m_onSteepRamp = !c.expected;
        skater->UpdateRampCollision(collision());
        EXPECT_EQ(skater->m_onSteepRamp, c.expected);
    }
}

} // namespace
