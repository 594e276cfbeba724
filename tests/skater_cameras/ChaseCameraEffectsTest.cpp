/*
 * Sets off the chase camera's timed effects (skate push, dolly zoom, speed offset, charge), then
 * runs a counted number of fixed steps and compares the camera's working fields with exact values.
 * The step counts are chosen to land just before, on and after a limit, so a changed rate or clamp
 * shows up at once. Where an effect moves the camera, the scene node is checked too, which proves
 * the field reaches the picture. Within a test the phases share one camera, so their order
 * matters.
 */
#include "ChaseCameraFixture.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

namespace cameratest {
namespace {

using engine::core::vector3df;

// The two distances read straight from the node's world position, so they hold only while the
// target stays unturned at the origin, as it does in these tests.
class ChaseEffectsTest : public ChaseCameraTest
{
protected:
    void SetUp() override
    {
        ChaseCameraTest::SetUp();
        camera->ResetState();
    }

    // The camera's distance behind the target, and its side (+X right).
    float behind() const { return -node()->getAbsolutePosition().Y; }
    float side() const { return node()->getAbsolutePosition().X; }
};

TEST_F(ChaseEffectsTest, ASkatePushFallsBack30UnitsAndReturnsAtTheSameSpeed)
{
    // The push moves 1.998002 units a step: 15 steps give -29.97, the 16th is cut off at -30, and
    // the way back takes 16 more, ending exactly on 0 at step 32.
    camera->SetSkateEffect();
    const struct
    {
        int step;
        float push;
    } table[] = {
        { 1, -1.998002f }, { 15, -29.970037f }, { 16, -30.0f }, { 17, -28.001997f }, { 31, -0.029962f }, { 32, 0.0f },
    };
    int done = 0;
    for (const auto& row : table) {
        // Rows hold step numbers counted from the start, so only the difference from the previous
        // row is run.
        steps(row.step - done);
        done = row.step;
        SCOPED_TRACE(row.step);
        EXPECT_NEAR(camera->m_skatePush, row.push, 1e-4f);
        EXPECT_NEAR(behind(), 230.0f - row.push, 1e-3f);
    }
    camera->SetSkateEffect();
    steps(3);
    // Three steps in, the push is about -6. After a reset a single step must bring it to 0, not
    // walk it back at the usual rate.
    camera->ResetSkateEffect();
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_skatePush, 0.0f);
}

TEST_F(ChaseEffectsTest, ADollyZoomWidensTheViewAndBringsTheCameraCloserToKeepTheSkatersSize)
{
    // The projection is brought up to date first, so that the dirty check below speaks for the
    // zoom step.
    camera->UpdateProjectionMatrix();
    camera->SetDollyZoom(1.0f);
    steps(1);
    // The asserted pairs fit focal length = 17.5 / tan(fov / 2): a view of 1.0 gives 17.5 / 0.5463
    // = 32.03. The zoom steps the focal length, not the angle, so the angle does not change
    // evenly.
    EXPECT_NEAR(camera->m_focalLength, 38.659245f, 1e-3f);
    EXPECT_NEAR(camera->m_dollyOffset, 3.782466f, 1e-3f);
    EXPECT_NEAR(node()->getFOV(), 0.850149f, 1e-5f);
    EXPECT_TRUE(camera->IsProjectionDirty());
    EXPECT_NEAR(behind(), 230.0f - 3.782466f, 1e-3f);

    // The focal length drops about 0.646 a step from roughly 39.31, so the 7.27 to cover takes 12
    // steps, the last one cut short. The five further steps below check that it stays there.
    steps(11);
    EXPECT_NEAR(camera->m_focalLength, 32.033535f, 1e-3f);
    EXPECT_NEAR(node()->getFOV(), 1.0f, 1e-5f);
    EXPECT_NEAR(camera->m_dollyOffset, 42.553313f, 1e-3f);
    steps(5);
    EXPECT_NEAR(node()->getFOV(), 1.0f, 1e-5f);

    testsupport::CaptureLog();
    // 3.2 radians is more than half a turn (3.1416), so the request is logged and dropped and the
    // view keeps its 1.0.
    camera->SetDollyZoom(3.2f);
    EXPECT_NE(testsupport::CapturedLog().find("refused"), std::string::npos);
    steps(1);
    EXPECT_NEAR(node()->getFOV(), 1.0f, 1e-5f);

    // A charge that would widen the view past half a turn does not run.
    camera->SetDollyZoom(3.0f);
    steps(20);
    camera->SetChargeEffect();
    steps(5);
    EXPECT_NEAR(camera->GetFOV(), 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->m_chargeSide, 0.0f);
}

TEST_F(ChaseEffectsTest, TheSpeedOffsetFallsBackSlowlyAndReturnsQuicklyOnceADollyIsSet)
{
    // This probe skips the ResetState that SetUp gives the shared camera, so its speed offset has
    // to stay at 0 even with a goal set.
    ChaseCameraProbe fresh(&scene);
    fresh.SetTarget(&target);
    fresh.SetSpeedDistanceOffset(-25.0f);
    fresh.Update(0);
    EXPECT_FLOAT_EQ(fresh.m_speedOffset, 0.0f) << "no dolly set yet";

    camera->SetSpeedDistanceOffset(-25.0f);
    steps(1);
    EXPECT_NEAR(camera->m_speedOffset, -0.333331f, 1e-5f);
    EXPECT_NEAR(behind(), 230.333331f, 1e-3f);
    // At 0.333331 a step, 75 steps reach only -24.99983; the 76th, counting the one above, lands
    // on -25.
    steps(75);
    EXPECT_FLOAT_EQ(camera->m_speedOffset, -25.0f);

    camera->SetSpeedDistanceOffset(0.0f);
    steps(1);
    EXPECT_NEAR(camera->m_speedOffset, -25.0f + 2.673654f, 1e-4f);
    // The return runs at 2.673654 a step: nine steps cover 24.06 and the tenth is cut off at 0.
    steps(9);
    EXPECT_FLOAT_EQ(camera->m_speedOffset, 0.0f);
}

// As asserted here, m_chargeState goes from 4 (moving out) to 3 (held), 2 (waiting to release), 1
// (moving back) and -1 (finished).
TEST_F(ChaseEffectsTest, AChargeWidensAndShiftsTheViewHoldsItAndReleasesItAfterADelay)
{
    camera->SetChargeEffect();
    EXPECT_EQ(camera->m_chargeState, 4);
    steps(11);
    EXPECT_EQ(camera->m_chargeState, 4);
    EXPECT_NEAR(camera->m_chargeSide, -11 * 1.777754f, 1e-3f);
    steps(1);
    EXPECT_EQ(camera->m_chargeState, 3);
    EXPECT_FLOAT_EQ(camera->m_chargeSide, -20.0f);
    // The charge side is subtracted from the resting side: 50 - (-20) = 70.
    EXPECT_NEAR(side(), 70.0f, 1e-3f);
    EXPECT_GT(node()->getFOV(), ChaseCamera::kFov + 0.1f);
    steps(10);
    EXPECT_EQ(camera->m_chargeState, 3) << "held until the landing";

    camera->ResetChargeEffect();
    EXPECT_EQ(camera->m_chargeState, 2);
    steps(29);
    // Restarts the wait. Without it the next 29 steps would make 58 in a row and the release would
    // have begun; with it, the first movement shows after 31 steps.
    camera->ResetChargeEffectDelayTime();
    steps(29);
    EXPECT_EQ(camera->m_chargeState, 2);
    steps(2);
    EXPECT_EQ(camera->m_chargeState, 1);
    EXPECT_NEAR(camera->m_chargeSide, -20.0f + 0.888877f, 1e-3f);
    camera->ResetChargeEffect();
    camera->ResetChargeEffectDelayTime();
    EXPECT_EQ(camera->m_chargeState, 1) << "a release is not interrupted";
    steps(1);
    EXPECT_NEAR(camera->m_chargeSide, -20.0f + 2 * 0.888877f, 1e-3f);

    // With the two above this makes 22 release steps, 22 * 0.888877 = 19.56, just short of 20. The
    // 23rd closes the gap and ends the state.
    steps(20);
    EXPECT_EQ(camera->m_chargeState, 1);
    steps(1);
    EXPECT_EQ(camera->m_chargeState, -1);
    EXPECT_FLOAT_EQ(camera->m_chargeSide, 0.0f);
    EXPECT_NEAR(side(), 50.0f, 1e-3f);
    steps(30);
    EXPECT_NEAR(node()->getFOV(), ChaseCamera::kFov, 1e-5f) << "the release narrows the view back";
}

TEST_F(ChaseEffectsTest, ASecondChargeKeepsItsSideAndAGrindBalanceAllowsNone)
{
    camera->SetChargeEffect();
    steps(12);
    camera->SetChargeEffect();
    EXPECT_EQ(camera->m_chargeState, 4);
    EXPECT_FLOAT_EQ(camera->m_chargeSide, -20.0f);
    // The side is already at -20, so one step is enough to return from 4 to 3.
    steps(1);
    EXPECT_EQ(camera->m_chargeState, 3);
    camera->ResetChargeEffect();
    steps(32);
    ASSERT_EQ(camera->m_chargeState, 1);
    const float releasing = camera->m_chargeSide;
    camera->SetChargeEffect();
    EXPECT_FLOAT_EQ(camera->m_chargeSide, releasing) << "a charge during a release starts from its side";

    ChaseCameraProbe grinding(&scene);
    // Set before SetTarget and after the shared camera's checks, because both cameras follow this
    // same target.
    target.state.isGrindBalancing = true;
    grinding.SetTarget(&target);
    grinding.SetChargeEffect();
    EXPECT_EQ(grinding.m_chargeState, 0);
    grinding.ResetChargeEffect();
    EXPECT_EQ(grinding.m_chargeState, 0);
}

} // namespace
} // namespace cameratest
