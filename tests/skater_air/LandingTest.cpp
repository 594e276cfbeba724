// The touch-down: one ground step after an air whose take-off, direction of
// travel and spin the test sets, as a table of landings (clean, switched,
// bails with their fall clips, the ramp's window, no spin no check); the
// end of a drop-in; and the resets of every ground step.

#include "AirFixture.h"

#include <cmath>

namespace airtest {
namespace {

// Stands the skater on flat ground and writes the end of an air into his state by hand, so that a
// single UpdateMovement call is the touch-down under test.
class LandingTest : public AirTest
{
protected:
    void SetUp() override
    {
        AirTest::SetUp();
        MakeOnFlatGround();
    }
    // Touches down travelling `degrees` off the take-off's forward (+Y),
    // turned by `turn` in the air.
    void TouchDown(float degrees, float turn, bool spun)
    {
        // Standing him comes first and the air state after it, so the step reads the values
        // written here. The heading is not 0, which makes a landing that drops it visible in the
        // expected sums.
        Stand(btVector3(0.0f, 0.0f, 80.0f), kHeading);
        skater->m_takeOffTransform.setIdentity();
        skater->m_airTransform.setIdentity();
        const float a = degrees * kDegrees;
        // The horizontal speed stays 10 whatever the angle: 0 degrees gives (0, 10, -3), 90 gives
        // (10, 0, -3) and 180 gives (0, -10, -3). The small fall makes it a touch-down.
        skater->m_velocity = btVector3(10.0f * std::sin(a), 10.0f * std::cos(a), -3.0f);
        skater->m_isAirTurning = spun;
        skater->m_airTurnDirection = spun ? 1 : 0;
        skater->m_airTurnAngle = turn;
        skater->m_checkLanding = false;
        skater->m_isBailing = false;
        // A bail leaves 0.4 in the Application, which outlives the step, so slow motion and the
        // respawn count both go back to their start before the landing is run.
        Application::GetInstance().SetSlowMotion(1.0f);
        skaterWorld.respawns = 0;
        skater->UpdateMovement(&world.world(), kDt);
    }
    static constexpr float kHeading = 0.5f;
};

TEST_F(LandingTest, ALandingIsCleanSwitchedOrABail)
{
    struct Case
    {
        const char* what;
        float degrees;
        float turn;
        bool spun, ramp, goofy;
        bool bail;
        bool switched;
        float heading; // after a clean landing
        const char* clip;
    };
    const float half = SIMD_PI;
    // The heading column is kHeading plus the air turn, plus another half turn when the landing is
    // switched: 0.5 + 3.0 + 3.14 = 6.64 for the backwards row, more than a full turn, hence the
    // WrapHeading in the check. The 70-degree rows differ in the ramp flag alone, and the last row
    // keeps its heading although a turn of 1.0 was stored.
    const Case cases[] = {
        { "straight on", 10.0f, 2.0f * half, true, false, false, false, false, kHeading + 2.0f * half, nullptr },
        { "backwards: a half turn", 180.0f, 3.0f, true, false, false, false, true, kHeading + 3.0f + half, nullptr },
        { "90 off, regular", 90.0f, 1.0f, true, false, false, true, false, 0.0f, "fall_landing_front_rotate_01" },
        { "90 off, goofy", 90.0f, 1.0f, true, false, true, true, false, 0.0f, "fall_landing_back_rotate_01" },
        { "-90 off, regular", -90.0f, 1.0f, true, false, false, true, false, 0.0f, "fall_landing_back_rotate_01" },
        { "70 off: clean on flat ground", 70.0f, 0.0f, true, false, false, false, false, kHeading, nullptr },
        { "70 off: a bail on a ramp", 70.0f, 0.0f, true, true, false, true, false, 0.0f, "fall_left_side_01" },
        { "110 off: a bail on a ramp", 110.0f, 0.0f, true, true, false, true, false, 0.0f, "fall_left_side_01" },
        { "90 off without a spin: no check", 90.0f, 1.0f, false, false, false, false, false, kHeading, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stance carries over between cases: the backwards landing leaves the skater switched,
        // while the row after it needs him regular again.
        if (skater->m_isGoofy != c.goofy)
            skater->ChangeGoofiness();
        skater->m_inVertAir = skater->m_vertAirFlag2 = c.ramp;
        skater->m_launchedStraightUp = false;
        TouchDown(c.degrees, c.turn, c.spun);

        EXPECT_FALSE(skater->m_isAirTurning) << "the air turn is cleared";
        EXPECT_EQ(skater->m_isBailing, c.bail);
        // TouchDown zeroes the counter, so 1 means that this one step asked for exactly one
        // respawn.
        EXPECT_EQ(skaterWorld.respawns, c.bail ? 1 : 0);
        EXPECT_EQ(Application::GetInstance().m_slowMotion, c.bail ? 0.4f : 1.0f);
        if (c.bail) {
            EXPECT_EQ(skater->GetCurrentAnimName(), std::string(c.clip));
            EXPECT_TRUE(Runs("Player")) << "no respawn under way: the base automat goes on top";
            EXPECT_FALSE(skater->m_checkLanding);
            // A bail has no landing heading or stance to compare, so the heading column of its row
            // is not read.
            continue;
        }
        EXPECT_EQ(skater->m_isGoofy != c.goofy, c.switched);
        EXPECT_NEAR(skater->GetHeading(), Skater::WrapHeading(c.heading), 1e-4f);
    }
}

TEST_F(LandingTest, ARampBailDuringARespawnSlidesAndEndsTheStep)
{
    skater->m_inVertAir = skater->m_vertAirFlag2 = true;
    // TouchDown clears the respawn count but not this flag, so the respawn is still pending when
    // the bail happens.
    skaterWorld.respawnPending = true;
    const btVector3 origin = world.ghost()->getWorldTransform().getOrigin();
    TouchDown(90.0f, 0.0f, true);
    EXPECT_TRUE(skater->m_bailSlide && skater->m_isBailing);
    // The slide keeps the direction of travel, (10, 0, -3) scaled to (1, 0, -0.3), and replaces
    // the speed by 800 times the step's length.
    ExpectNear(skater->m_velocity.normalized(), btVector3(1.0f, 0.0f, -0.3f).normalized(), 1e-4f);
    EXPECT_NEAR(skater->m_velocity.length(), kDt * 800.0f, 1e-3f);
    ExpectNear(skater->GetWalkDirection(), skater->m_velocity, 1e-6f);
    // The ghost has not moved although the walk direction is set: the step ended before walking
    // it. The origin was read before TouchDown stood him again, so the check also needs both
    // places to agree.
    ExpectNear(world.ghost()->getWorldTransform().getOrigin(), origin, 1e-3f);
}

TEST_F(LandingTest, ADropInEndsWhenItStopsFallingOrLevelsOnTheGround)
{
    struct Case
    {
        const char* what;
        float fall; // the last step's z
        float keptAngle;
        bool goesOn;
    };
    // On flat ground the board's pitch is 0. That is above a kept angle of -1, so the first row
    // goes on, but not above 0.5, so the third ends at the same fall speed. The second ends by its
    // fall of 0.05 alone.
    const Case cases[] = {
        { "still falling", -0.5f, -1.0f, true },
        { "falling 0.1 or less", -0.05f, -1.0f, false },
        { "on the ground, no steeper than before", -0.5f, 0.5f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->m_droppedIn = true;
        skater->m_dropInAngle = c.keptAngle;
        skater->m_velocity = btVector3(0.0f, 10.0f, c.fall);
        skater->UpdateMovement(&world.world(), kDt);
        EXPECT_EQ(skater->m_droppedIn, c.goesOn);
        if (c.goesOn) {
            EXPECT_NEAR(skater->m_dropInAngle, 0.0f, 1e-4f) << "the board's pitch on flat ground";
        }
    }
}

TEST_F(LandingTest, AGroundStepResetsTheAirState)
{
    // The tag on this box is what the check of m_lastGroundTag6Or11 depends on.
    world.Tag(world.AddBox(btVector3(0.0f, 0.0f, 0.0f), btVector3(500.0f, 500.0f, 1.0f)), { 6 });
    Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
    // The values written from here on differ from those expected after the step, so a reset that
    // is left out shows up.
    skater->m_airTimer = 0.5f;
    skater->m_launchedFromRamp = skater->m_inVertAir = skater->m_lipLaunch = true;
    skater->m_canWallRide = false;
    skater->m_unstableShown = skater->m_predictedTag6Or11Landing = true;
    skater->m_airTurnSign = -1;
    skater->m_predictedLandingArea = 3;
    skater->m_jumpPeakHeight = 50.0f;
    skater->m_predictedLandingTime = 0.3f;
    skater->UpdateMovement(&world.world(), kDt);

    EXPECT_EQ(skater->m_airTimer, -1.0f);
    EXPECT_FALSE(skater->m_launchedFromRamp || skater->m_inVertAir || skater->m_lipLaunch);
    EXPECT_TRUE(skater->m_canWallRide);
    EXPECT_TRUE(skater->m_lastGroundTag6Or11) << "the ground is tagged 6";
    EXPECT_FALSE(skater->m_unstableShown || skater->m_predictedTag6Or11Landing);
    EXPECT_EQ(skater->m_airTurnSign, 1);
    EXPECT_EQ(skater->m_predictedLandingArea, -1);
    EXPECT_FALSE(skater->m_resetTilt);
    EXPECT_EQ(skater->m_jumpPeakHeight, 0.0f);
    EXPECT_EQ(skater->m_predictedLandingTime, -1.0f);
}

TEST_F(LandingTest, AWallRideThatReachesTheGroundEnds)
{
    Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
    skater->m_isWallRiding = true;
    // The step has to move the ghost by this offset as the wall ride ends. The check reads x
    // alone, so settling in height does not disturb it.
    skater->m_wallPushOffset = btVector3(25.0f, 0.0f, 0.0f);
    const btVector3 origin = world.ghost()->getWorldTransform().getOrigin();
    skater->UpdateMovement(&world.world(), kDt);
    EXPECT_FALSE(skater->m_isWallRiding);
    EXPECT_EQ(skater->GetCurrentAnimName(), std::string("ollie_jump_landing_to_idle_ground_medium"));
    EXPECT_TRUE(Runs("PlayerSpeed01"));
    EXPECT_NEAR(world.ghost()->getWorldTransform().getOrigin().x() - origin.x(), 25.0f, 1e-3f);
}

} // namespace
} // namespace airtest
