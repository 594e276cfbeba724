/*
 * Checks the angles and boxes that the skater derives from its pose: its orientation on a surface,
 * the direction of the challenge arrow and the bounds of the board. Angles are in degrees, with
 * the tilt in the first two and the facing in the third, where heading 0 (+Y) is 90 and a quarter
 * turn toward +X adds 90. The fixture adds no ground, since these tests set up only the heading,
 * the transform and the challenge targets.
 */
#include "support/SkaterRig.h"

#include <cmath>

namespace {

using engine::core::vector3df;
using testsupport::SkaterRig;

constexpr float kPi = 3.14159265f;

void ExpectDegrees(const vector3df& actual, const vector3df& expected)
{
    const float a[] = { actual.X, actual.Y, actual.Z }, e[] = { expected.X, expected.Y, expected.Z };
    // Differences are folded into -180 to 180, so 323.13 and -36.87 count as one angle.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::remainder(a[i] - e[i], 360.0f), 0.0f, 0.01f) << "angle " << i;
}

class SkaterSurfaceTest : public SkaterRig
{
protected:
    void SetUp() override
    {
        SkaterRig::SetUp();
        Make();
    }
};

TEST_F(SkaterSurfaceTest, StandingOnASurfaceFacingTheHeading)
{
    struct Case
    {
        float heading;
        btVector3 normal;
        vector3df degrees;
    };
    // A normal leaning 0.6 gives asin 0.6 = 36.87 degrees; the lean along X comes out as 360 -
    // 36.87 = 323.13. A normal pointing down is flipped whole, so (0, -0.6, -0.8) gives the same
    // tilt as (0, 0.6, 0.8).
    const Case cases[] = {
        { kPi / 2, { 0, 0, 1 }, { 0, 0, 180 } },
        { 0.0f, { 0, 0, 1 }, { 0, 0, 90 } },
        { kPi, { 0, 0, 1 }, { 0, 0, 270 } },
        { kPi / 2, { 0, 0.6f, 0.8f }, { 36.87f, 0, 180 } },
        { kPi / 2, { 0.6f, 0, 0.8f }, { 0, 323.13f, 180 } },
        { kPi / 2, { 0, 0, -1 }, { 0, 0, 180 } }, // taken as pointing up
        { kPi / 2, { 0, -0.6f, -0.8f }, { 36.87f, 0, 180 } },
        { kPi / 2, { 0, 0, 0 }, { 0, 0, 180 } }, // no normal: no tilt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " (" << c.normal.x() << ", " << c.normal.y() << ", "
                                        << c.normal.z() << ")");
        skater->SetHeading(c.heading);
        ExpectDegrees(skater->GetPlayerToSurfaceOrientation(c.normal.x(), c.normal.y(), c.normal.z()), c.degrees);
    }
}

TEST_F(SkaterSurfaceTest, StandingOnASurfaceFacingADirection)
{
    struct Case
    {
        btVector3 direction;
        vector3df degrees;
    };
    // The third angle agrees with the one for a heading: +X is 180 like heading pi/2, and -Y is
    // 270 like heading pi.
    const Case cases[] = {
        { { 1, 0, 0 }, { 0, 0, 180 } },
        { { 0, 1, 0 }, { 0, 0, 90 } },
        { { 0, -1, 0 }, { 0, 0, 270 } },
        { { 0, 5, 0 }, { 0, 0, 90 } }, // normalised first
    };
    for (const Case& c : cases) {
        const btVector3& d = c.direction;
        ExpectDegrees(Skater::GetCameraToSurfaceOrientation(0, 0, 1, d.x(), d.y(), d.z()), c.degrees);
    }
}

TEST_F(SkaterSurfaceTest, TheArrowTurnsToTheCheckpointOrTargetAndKeepsItsWayOverATargetAbove)
{
    ChallengeTargets& targets = skaterWorld.targets;
    targets.m_areas[2].target.set(0.0f, 0.0f, 0.0f);
    skater->m_challengeArea = 2;
    Place(btVector3(-1000.0f, 0.0f, 80.0f), 0.0f);
    ExpectDegrees(skater->getArrowOrientation(), vector3df(0, 0, 180)); // toward +X

    targets.m_areas[2].checkpointCount = 1;
    targets.m_areas[2].checkpoints[0].set(-1000.0f, 500.0f, 300.0f);
    ExpectDegrees(skater->getArrowOrientation(), vector3df(0, 0, 90)); // toward +Y, height ignored

    targets.m_currentCheckpoint = 1; // past the last checkpoint: the target again
    ExpectDegrees(skater->getArrowOrientation(), vector3df(0, 0, 180));

    targets.m_areas[2].target.set(-1000.0f, 0.0f, 5000.0f); // straight above
    // Seen from above, the direction to this target has no length, and normalising it would divide
    // by zero. The angle of the call before, 180, is kept, so the steps of this test depend on
    // their order.
    const vector3df kept = skater->getArrowOrientation();
    EXPECT_TRUE(std::isfinite(kept.X) && std::isfinite(kept.Y) && std::isfinite(kept.Z));
    ExpectDegrees(kept, vector3df(0, 0, 180));
    skater->m_challengeArea = 12; // outside the table
    ExpectDegrees(skater->getArrowOrientation(), vector3df(0, 0, 180));
}

TEST_F(SkaterSurfaceTest, TheBoardBoxSpansTheBoardAndNeverLessThanARailCanMeet)
{
    struct Case
    {
        const char* what;
        btMatrix3x3 rows;
        engine::core::aabbox3df box;
    };
    // The board runs 30 ahead of the feet and 25 behind, 50 to each side;
    // the box adds 55 above and below and is at least 100 across.
    const Case cases[] = {
        { "upright", btMatrix3x3::getIdentity(), { -50, -47.5f, -55, 50, 52.5f, 55 } },
        // Up along +X, side along -Z: the feet lie at (-80, 0, 80).
        { "on its side", btMatrix3x3(0, 0, -1, 0, 1, 0, 1, 0, 0), { -130, -47.5f, -25, -30, 52.5f, 185 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(btVector3(0.0f, 0.0f, 80.0f), c.rows);
        const engine::core::aabbox3df box = skater->getSkateboardAABB();
        EXPECT_TRUE(box.MinEdge.equals(c.box.MinEdge, 0.01f));
        EXPECT_TRUE(box.MaxEdge.equals(c.box.MaxEdge, 0.01f));
    }
}

} // namespace
