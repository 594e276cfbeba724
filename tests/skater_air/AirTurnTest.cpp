// Spins: the hold that starts a half turn, its direction for the whole air,
// its rate in an ordinary and a vert air, the B that ends it, the wall
// ride's spin that only the scripts count, and one advance a step.

#include "AirFixture.h"

#include <cmath>

namespace airtest {
namespace {

using Pad = COnFootControlHandler;

class AirTurnTest : public AirTest
{
protected:
    void SetUp() override
    {
        AirTest::SetUp();
        // Over the void: the air lasts.
        Make(btVector3(0.0f, 0.0f, 500.0f), 0.0f);
        skater->m_statBalance = 240;
    }
    // One movement step `ms` after the last, with these directions held.
    void Step(engine::u32 ms, bool left, bool right)
    {
        clock.Advance(ms);
        skater->m_controlUpdate[Skater::CONTROL_LEFT] = left;
        skater->m_controlUpdate[Skater::CONTROL_RIGHT] = right;
        skater->UpdateMovement(&world.world(), kDt);
    }
    // Steps of 33 ms holding `left` or right until the half turn under way
    // has run out; how many it took.
    int FinishHalfTurn(bool left)
    {
        int steps = 0;
        while (skater->m_airTurnRemaining > 0.0f && steps < 100) {
            Step(kStepMs, left, !left);
            ++steps;
        }
        return steps;
    }
    // A half turn to the right under way, its rate fixed at `rate`.
    void Spinning(float rate)
    {
        skater->m_isAirTurning = true;
        skater->m_airTurnDirection = 1;
        skater->m_airTurnRemaining = SIMD_PI;
        skater->m_airSpinRate = rate;
        skater->m_airTurnHoldStart = 1;
        skater->m_airTurnRateTime = 2;
        skater->m_airTurnAngle = skater->m_inAirTurnAngle = 0.0f;
        skater->m_airTurnedThisStep = false;
    }
};

TEST_F(AirTurnTest, HoldingASideFor150msStartsHalfTurnsOneWayForTheWholeAir)
{
    Step(0, false, true);
    Step(140, false, true);
    EXPECT_FALSE(skater->m_isAirTurning) << "140 ms is not enough";
    EXPECT_EQ(skater->m_airTurnRemaining, 0.0f);
    const int sign = skater->m_airTurnSign;
    Step(10, false, true);
    ASSERT_TRUE(skater->m_isAirTurning) << "150 ms is";
    EXPECT_EQ(skater->m_airTurnDirection, 1);
    EXPECT_EQ(skater->m_airTurnSign, -sign);
    // 45 x 240 / 100 = 108: 0.21991 rad a step, pi in 15 steps, the first
    // taken as the half turn started.
    EXPECT_NEAR(skater->m_airTurnAngle, 0.21991f, 1e-4f);
    EXPECT_EQ(1 + FinishHalfTurn(false), 15);
    EXPECT_NEAR(skater->m_airTurnAngle, SIMD_PI, 1e-4f);

    // Still holding right: the next half turn starts; left does not take
    // over the direction, nor start one of its own once this one is done.
    Step(kStepMs, false, true);
    EXPECT_GT(skater->m_airTurnRemaining, 0.0f);
    EXPECT_EQ(skater->m_airTurnSign, sign);
    FinishHalfTurn(true);
    EXPECT_EQ(skater->m_airTurnDirection, 1);
    Step(kStepMs, true, false);
    EXPECT_EQ(skater->m_airTurnRemaining, 0.0f);
    EXPECT_NEAR(skater->m_airTurnAngle, 2.0f * SIMD_PI, 1e-3f);
    EXPECT_FLOAT_EQ(skater->GetHeading(), 0.0f) << "the heading takes the turn on landing";
}

TEST_F(AirTurnTest, AVertAirSpinsAtTheSlowerRate)
{
    skater->m_inVertAir = true;
    Step(0, true, false);
    Step(150, true, false);
    ASSERT_TRUE(skater->m_isAirTurning);
    EXPECT_NEAR(skater->m_airTurnAngle, -0.1466f, 1e-4f) << "30 x 240 / 100 = 72";
    EXPECT_EQ(1 + FinishHalfTurn(true), 22);
    EXPECT_NEAR(Call(kGetInAirTurnAngle), 180.0f, 0.01f) << "a left half turn is 180, not -180";
    EXPECT_EQ(Call(kIsAirTurning), 1.0f);
}

TEST_F(AirTurnTest, TheSpinAdvancesOnceAStepAndStopsOnB)
{
    const btTransform T = world.ghost()->getWorldTransform();
    struct Case
    {
        const char* what;
        bool wallRide;
        uint16_t pressed, held;
        float angle, scriptAngle, remaining;
    };
    const float s = 0.21991f;
    const Case cases[] = {
        { "a step", false, 0, 0, s, s, SIMD_PI - s },
        { "wall riding: the scripts' angle only", true, 0, 0, 0.0f, s, SIMD_PI - s },
        { "B alone ends the half turn", false, Pad::PAD_B, 0, 0.0f, 0.0f, 0.0f },
        { "B with a direction held does not", false, Pad::PAD_B, Pad::PAD_LEFT, s, s, SIMD_PI - s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spinning(108.0f);
        skater->m_isWallRiding = c.wallRide;
        Handler().m_pressed = c.pressed;
        Handler().m_held = c.held;
        const btTransform once = skater->turnInAir(T);
        const btTransform twice = skater->turnInAir(once);
        EXPECT_NEAR(skater->m_airTurnAngle, c.angle, 1e-4f);
        EXPECT_NEAR(skater->m_inAirTurnAngle, c.scriptAngle, 1e-4f);
        EXPECT_NEAR(skater->m_airTurnRemaining, c.remaining, 1e-4f);
        EXPECT_TRUE(twice.getBasis() == once.getBasis()) << "a second call in the step changes nothing";
        // The turn is about the up axis by the air's whole angle.
        ExpectNear(once.getBasis()[1], btVector3(std::sin(c.angle), std::cos(c.angle), 0.0f), 1e-4f);
        ExpectNear(skater->m_takeOffTransform.getBasis()[1], once.getBasis()[1], 1e-6f);
    }
}

} // namespace
} // namespace airtest
