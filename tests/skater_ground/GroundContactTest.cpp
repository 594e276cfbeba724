// Ground contact, surface alignment and ground motion: the tilt, the
// blended normal, belts, sidewalk ollies and the movement queries.

#include "support/GroundFixture.h"

namespace groundtest {
namespace {

constexpr int kBelt = '#';

TEST_F(GroundTest, OnLevelGroundTheTiltReturnsUprightAtMostEightDegreesAStep)
{
    MakeOnFlatGround();
    skater->SetMaxSpeedIndice(1);
    skater->m_tiltAxis = btVector3(1.0f, 0.0f, 0.0f);
    skater->m_tiltAngle = -30.0f * kDegrees;
    std::vector<float> angles{ skater->m_tiltAngle };
    Input input;
    input.before = [&](Skater& s) { angles.push_back(s.m_tiltAngle); };
    const Trace trace = Run(6, Every(input));
    for (size_t i = 1; i < angles.size(); ++i)
        EXPECT_LE(angles[i] - angles[i - 1], 8.0f * kDegrees + 1e-6f) << i;
    EXPECT_NEAR(angles[2] - angles[1], 8.0f * kDegrees, 1e-5f) << "standing still: the full 8 degrees";
    // Angles after each step: -22, about -14.5, about -7, then upright.
    EXPECT_EQ(skater->m_tiltAngle, 0.0f);
    EXPECT_EQ(skater->m_tiltAxis, btVector3(0.0f, 0.0f, 1.0f));
    ExpectNear(trace[3].up, btVector3(0.0f, 0.0f, 1.0f), 1e-5f);
    EXPECT_GT(std::fabs(trace[1].up.y()), 0.1f) << "still tilted after two steps";
    for (const Row& row : trace)
        EXPECT_NEAR(row.heading, 0.0f, 1e-6f) << "the tilt never turns the heading";
}

// The board's front wheels reach a steep quarter pipe while its back hangs
// over a drop: a quarter-pipe normal replaces the ground's at once, any
// other surface's blends in.
TEST_F(GroundTest, AFrontProbeOnASteepQuarterPipeReplacesTheNormal)
{
    struct Case
    {
        int rampTag;
        bool onVert;
        int groundTag;
    };
    world.AddGround(-500.0f);
    world.Tag(world.AddBox(btVector3(0.0f, 5.0f, -50.0f), btVector3(500.0f, 15.0f, 50.0f)), { 0 });
    btCollisionObject* ramp = world.AddRamp(btVector3(0.0f, 20.0f, 0.0f), 60.0f, 400.0f, 400.0f);
    Make();
    for (const Case& c : { Case{ 3, true, 3 }, Case{ 12, false, 12 } }) {
        SCOPED_TRACE(c.rampTag);
        world.Tag(ramp, { c.rampTag });
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->m_onVert = false;
        skater->m_tiltAxis = btVector3(0.0f, 0.0f, 1.0f);
        skater->m_tiltAngle = 0.0f;
        ASSERT_LT(skater->m_rayFraction[4], skater->m_groundContactFraction);
        ASSERT_GE(skater->m_rayFraction[5], skater->m_groundContactFraction);
        Run(1);
        EXPECT_EQ(skater->m_onVert, c.onVert);
        EXPECT_EQ(skater->m_groundTag, c.groundTag);
        ExpectNear(skater->m_tiltAxis, btVector3(-1.0f, 0.0f, 0.0f), 1e-4f);
    }
}

// A belt up a 20-degree slope, then a platform at its top: the stopped
// skater is carried 10 units a step up the slope, each push moving it at
// the end of the step after the one that found it; stepping off, it takes
// the last push as its walk and turns round to face it.
TEST_F(GroundTest, ABeltCarriesAStoppedSkaterUpAndHandsThePushOver)
{
    constexpr float kSlope = 20.0f;
    constexpr float kLength = 300.0f;
    world.Tag(world.AddRamp(btVector3(0.0f, 0.0f, 0.0f), kSlope, kLength, 1000.0f), { 0, 0, kBelt });
    const float topY = kLength * std::cos(kSlope * kDegrees);
    const float topZ = kLength * std::sin(kSlope * kDegrees);
    world.Tag(world.AddBox(btVector3(0.0f, topY + 1000.0f, topZ - 50.0f), btVector3(1000.0f, 1000.0f, 50.0f)), { 0 });
    // Standing on the belt, already tilted onto it.
    const btVector3 normal(0.0f, -std::sin(kSlope * kDegrees), std::cos(kSlope * kDegrees));
    const btVector3 feet(0.0f, 100.0f * std::cos(kSlope * kDegrees), 100.0f * std::sin(kSlope * kDegrees));
    Make(OnSlope(kSlope, 100.0f), SIMD_PI);
    Stand(OnSlope(kSlope, 100.0f), SIMD_PI);
    skater->m_tiltAxis = btVector3(-1.0f, 0.0f, 0.0f);
    skater->m_tiltAngle = -kSlope * kDegrees;
    Place(feet + Skater::kHalfHeight * normal, Skater::FrameRows(skater->m_tiltAxis, skater->m_tiltAngle, SIMD_PI));
    skater->CastAllRays(&world.world(), 0.0f);
    const bool goofy = skater->m_isGoofy;
    const btVector3 start = world.ghost()->getWorldTransform().getOrigin();
    const Trace trace = Run(40);
    const btVector3 upSlope(0.0f, std::cos(kSlope * kDegrees), std::sin(kSlope * kDegrees));
    EXPECT_NEAR((trace[0].origin - start).length(), 0.0f, 0.5f) << "the first push waits a step";
    for (int i = 1; i < 10; ++i)
        ExpectNear(trace[i].origin - trace[i - 1].origin, 10.0f * upSlope, 0.5f);
    EXPECT_GT(trace.back().origin.y(), topY);
    EXPECT_NE(skater->m_isGoofy, goofy) << "turned to face the push";
    EXPECT_NEAR(skater->GetHeading(), 0.0f, 1e-4f);
    EXPECT_TRUE(skater->m_pushVector.isZero());
}

TEST_F(GroundTest, ALevelBeltPushesNothing)
{
    world.Tag(world.AddGround(), { 0, 0, kBelt });
    Make();
    const Trace trace = Run(4);
    ExpectNear(trace.back().origin, btVector3(0.0f, 0.0f, 80.0f), 1e-3f);
    EXPECT_TRUE(skater->m_pushVector.isZero());
}

// The street (18) below y = 300, the sidewalk (19) beyond, level with it.
class KerbTest : public GroundTest
{
protected:
    void SetUp() override
    {
        GroundTest::SetUp();
        world.Tag(world.AddBox(btVector3(0.0f, -700.0f, -50.0f), btVector3(2000.0f, 1000.0f, 50.0f)), { 18 });
        world.Tag(world.AddBox(btVector3(0.0f, 1300.0f, -50.0f), btVector3(2000.0f, 1000.0f, 50.0f)), { 0, 19 });
        Make();
    }
    // The ollie clips that started during the run.
    std::vector<std::string> Ride(const btVector3& from, float heading, int steps)
    {
        Stand(from, heading);
        skater->m_sidewalkAnim = Skater::SidewalkAnim();
        skater->SetMaxSpeedIndice(2);
        std::vector<std::string> ollies;
        std::string last = skater->GetCurrentAnimName();
        for (const Row& row : Run(steps)) {
            if (row.anim != last && row.anim.find("sidewalk") != std::string::npos)
                ollies.push_back(row.anim);
            last = row.anim;
        }
        return ollies;
    }
};

TEST_F(KerbTest, UpOntoTheSidewalkAndBackDownOllieOnceEachAlongItNothing)
{
    using Clips = std::vector<std::string>;
    EXPECT_EQ(Ride(btVector3(0.0f, -200.0f, 80.0f), 0.0f, 40), Clips{ "sidewalk_ollie_idle_ground" });
    EXPECT_EQ(Ride(btVector3(0.0f, 800.0f, 80.0f), SIMD_PI, 40), Clips{ "sidewalk_down_ollie_idle_ground" });
    EXPECT_EQ(Ride(btVector3(-1000.0f, 800.0f, 80.0f), SIMD_HALF_PI, 40), Clips{});
    Handler().m_held |= COnFootControlHandler::PAD_A;
    EXPECT_EQ(Ride(btVector3(0.0f, -200.0f, 80.0f), 0.0f, 40), Clips{ "sidewalk_ollie_speed_02" });
}

TEST_F(KerbTest, TheSidewalkQueryReadsTheGroundStraightBelow)
{
    for (const float y : { -200.0f, 800.0f }) {
        Stand(btVector3(0.0f, y, 80.0f), 0.0f);
        EXPECT_EQ(Call(kIsOnSidewalk), 1.0f);
    }
}

TEST_F(GroundTest, TheMovementQueriesReadTheDisplacement)
{
    world.AddGround();
    Make();
    struct Case
    {
        btVector3 displacement;
        float zMovement;
        float idle;
    };
    const Case cases[] = {
        { btVector3(0.0f, 0.0f, 0.0f), 0.0f, 1.0f },     { btVector3(0.0f, 3.0f, 4.0f), 80.0f, 0.0f },
        { btVector3(0.0f, 0.0f, -5.0f), -100.0f, 0.0f }, { btVector3(1.0f, 1.0f, -1.0f), -57.0f, 0.0f },
        { btVector3(0.0f, 0.0f, 1e-20f), 100.0f, 1.0f },
    };
    for (const Case& c : cases) {
        skater->m_velocity = c.displacement;
        EXPECT_EQ(Call(kGetZMovement), c.zMovement) << c.displacement.z();
        EXPECT_EQ(Call(kIsIdle), c.idle);
    }
}

} // namespace
} // namespace groundtest
