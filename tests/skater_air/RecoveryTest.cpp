// The tilt recovery: the tilt toward the predicted landing surface wound in
// over the recovery time, its recovery clips, the landing surfaces too
// steep for it, and the heading read back from the forward axis.

#include "AirFixture.h"

#include <cmath>

namespace airtest {
namespace {

class RecoveryTest : public AirTest
{
protected:
    void SetUp() override
    {
        AirTest::SetUp();
        Make(btVector3(0.0f, 0.0f, 500.0f), 0.0f);
        skater->m_jumpTimer = -1.0f;
    }
    // A recovery toward `normal` of `total` seconds with `left` seconds
    // left before the step.
    void Recovering(const btVector3& normal, float total, float left)
    {
        skater->m_predictedLandingVector = normal;
        skater->m_landingTime = total;
        skater->m_predictedLandingTime = left;
    }
};

TEST_F(RecoveryTest, TheTiltWindsInOverTheRecovery)
{
    const btTransform T = world.ghost()->getWorldTransform();
    struct Case
    {
        const char* what;
        bool recovering;
        float normalAngle; // radians off vertical, toward +Y
        bool landing;
        float tilt; // expected
        float weight;
        const char* clip;
    };
    const Case cases[] = {
        { "no recovery", false, 0.0f, false, 0.0f, 0.0f, "recovery_midle" },
        { "1.2 rad half way", true, 1.2f, false, -0.6f, 0.8f, "recovery_right" },
        { "a 60-degree landing surface is too steep to tilt onto", true, 1.0471976f, true, 0.0f, 0.0f,
          "recovery_midle" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skater->m_tiltAngle = 0.0f;
        const btVector3 N(0.0f, std::sin(c.normalAngle), std::cos(c.normalAngle));
        Recovering(N, 1.0f, c.recovering ? 0.5f + kDt : -1.0f);
        const btQuaternion q = skater->getCollidedOrientation(kDt, c.landing, T, true);
        EXPECT_EQ(StaticClip(), c.clip);
        if (c.tilt == 0.0f) {
            EXPECT_TRUE(btTransform(q).getBasis() == T.getBasis()) << "the transform unchanged";
            EXPECT_EQ(skater->m_tiltAngle, 0.0f);
            continue;
        }
        EXPECT_NEAR(skater->m_tiltAngle, c.tilt, 1e-4f);
        EXPECT_NEAR(skater->m_predictedLandingTime, 0.5f, 1e-5f);
        // The up axis turned half way toward N.
        EXPECT_NEAR(btMatrix3x3(q)[2].angle(N), 0.6f, 1e-3f);
        skater->UpdateWeight(0);
        EXPECT_NEAR(skater->GetWeight(AnimatedWorldObject::STATIC), c.weight, 1e-4f);
    }
    Recovering(btVector3(0.0f, 0.866f, 0.5f), 1.0f, 0.5f);
    skater->getCollidedOrientation(kDt, true, T, true);
    EXPECT_EQ(skater->m_predictedLandingTime, 0.5f) << "a steep landing does not run the recovery's clock";
}

TEST_F(RecoveryTest, WithoutKeepingTheHeadingItIsReadFromTheForwardAxis)
{
    struct Case
    {
        btVector3 forward;
        float heading;
    };
    // Facing +Y reads as 2 pi, which the heading's range keeps as 0.
    const Case cases[] = {
        { { 0.0f, 1.0f, 0.0f }, 0.0f },
        { { 1.0f, 0.0f, 0.0f }, SIMD_HALF_PI },
        { { 0.0f, -1.0f, 0.0f }, SIMD_PI },
        { { -1.0f, 0.0f, 0.0f }, 1.5f * SIMD_PI },
    };
    for (const Case& c : cases) {
        const float heading = std::atan2(c.forward.x(), c.forward.y());
        const btTransform T(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), heading));
        skater->SetHeading(1.0f);
        skater->getCollidedOrientation(kDt, false, T, false);
        EXPECT_NEAR(skater->GetHeading(), c.heading, 1e-5f) << c.forward.x() << " " << c.forward.y();
    }
}

} // namespace
} // namespace airtest
