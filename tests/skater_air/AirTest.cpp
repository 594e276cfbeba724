// The airborne step: launches off the top of a quarter pipe (a vert air, or
// over the lip with up held), the obstacle ray, falls deep enough to be
// free falls, a drop-in onto a ramp from above, the ends of a wall ride in
// the air, and the turns skipped where their axis has no direction.

#include "AirFixture.h"

#include "Game/Skate/SkaterMath.h"

#include <cmath>

namespace airtest {
namespace {

using Pad = COnFootControlHandler;

// Standing up the quarter pipe's vertical top: forward up the face, up away
// from it.
const btMatrix3x3 kOnTheWall(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f);
// The feet on the top (y = 400), 20 above its edge.
const btVector3 kAboveTheTop(0.0f, 320.0f, 420.0f);

TEST_F(AirTest, AVertLaunchRisesIntoAVertAirWithAPredictedLanding)
{
    QuarterPipe(1);
    Make();
    struct Case
    {
        // Heading 0 runs straight up the face and still counts as the left side; a quarter turn
        // either way is sideways, and three quarters is the right side.
        float heading;
        bool left, sideways;
    };
    // The launch's side by the heading against the ramp's face (facing -Y).
    for (const Case& c :
         { Case{ 0.0f, true, false }, Case{ SIMD_HALF_PI, true, true }, Case{ 1.5f * SIMD_PI, false, true } }) {
        SCOPED_TRACE(c.heading);
        Place(kAboveTheTop, kOnTheWall);
        skater->SetHeading(c.heading);
        // Recast for each case, so the step starts from probes that fit this placement and not the
        // one the last launch ended in.
        skater->CastAllRays(&world.world(), kDt);
        // The previous case ended in a vert air; left set, the next step would not be a launch.
        skater->m_inVertAir = false;
        skater->m_onVert = true;
        skater->m_groundTag = 1;
        skater->m_velocity = btVector3(0.0f, 0.0f, 15.0f);
        // Level 0 goes with entry 0 of the jump values, the 300 that is J in the speed expected
        // below.
        skater->m_launchLevel = 0;
        skater->m_jumpStatValues[0] = 300.0f;
        skater->UpdateMovement(&world.world(), kDt);

        ExpectNear(world.ghost()->getWorldTransform().getOrigin(), kAboveTheTop + btVector3(0.0f, 0.0f, 80.0f), 1e-3f);
        EXPECT_TRUE(skater->m_inVertAir);
        EXPECT_FALSE(skater->m_apexReached) << "a hang waits at the apex";
        EXPECT_TRUE(skater->m_launchedStraightUp && skater->m_launchFlag2);
        // dt (J forward.z + 258.75) / 0.75, then this step's gravity.
        ExpectNear(skater->m_velocity, btVector3(0.0f, 0.0f, kDt * (300.0f + 258.75f) / 0.75f - kGravityStep), 1e-3f);
        EXPECT_GT(skater->m_airTimer, 0.0f);
        EXPECT_TRUE(skater->m_vertAirFlag2) << "back down onto the ramp";
        EXPECT_EQ(skater->m_launchLeftSide, c.left);
        EXPECT_EQ(skater->m_launchSideways, c.sideways);
    }
}

TEST(HangLift, TakesBackAShareOfGravityWhileTheHangLasts)
{
    const float dt = 1.0f / 30.0f;
    const float g = 920.0f * dt * dt;
    struct Case
    {
        // The hang time before the call, the lift expected from it, and the hang time left after
        // it.
        float hang, lift, left;
    };
    // A whole step of hang lifts 0.3 of the step's gravity; the last part
    // of a step lifts its share of that.
    const Case cases[] = { { 0.3f, 0.3f * g, 0.3f - dt }, { dt, 0.3f * g, 0.0f }, { dt / 4.0f, 0.075f * g, 0.0f } };
    // With dt = 1/30, g is about 1.022. A hang of 0.3 s lifts 0.307 and leaves 0.267 s; a quarter
    // step lifts a quarter of that, 0.077, and leaves 0, not a negative time. The 0.3 s of hang
    // and the 0.3 share of gravity are separate numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hang);
        // HangLift takes the time spent off its argument, so it gets a copy and the table stays as
        // it is.
        float hang = c.hang;
        EXPECT_NEAR(SkaterMath::HangLift(hang, dt, g), c.lift, 1e-5f);
        EXPECT_NEAR(hang, c.left, 1e-6f);
    }
}

TEST_F(AirTest, WithUpHeldTheLaunchGoesOverTheLipWithoutHang)
{
    QuarterPipe(1);
    Make();
    Place(kAboveTheTop, kOnTheWall);
    skater->CastAllRays(&world.world(), kDt);
    skater->m_onVert = true;
    skater->m_velocity = btVector3(0.0f, 0.0f, 15.0f);
    // The held direction is what separates this launch from the vert launch: same place, same 15 a
    // step upward.
    Handler().m_pressed = Pad::PAD_UP;
    skater->UpdateMovement(&world.world(), kDt);

    EXPECT_TRUE(skater->m_lipLaunch);
    // Set at once, where the vert launch leaves it clear until the top: with the apex already
    // passed there is no hang to wait for.
    EXPECT_TRUE(skater->m_apexReached);
    EXPECT_FALSE(skater->m_inVertAir);
    // Turned 20 degrees toward the deck, then this step's gravity.
    const float a = 20.0f * kDegrees;
    // The turn keeps the speed of 15 and splits it into 5.13 along +Y and 14.10 up; gravity then
    // comes off the upward part alone.
    ExpectNear(skater->m_velocity, btVector3(0.0f, 15.0f * std::sin(a), 15.0f * std::cos(a) - kGravityStep), 1e-3f);
    ExpectNear(world.ghost()->getWorldTransform().getOrigin(), kAboveTheTop + btVector3(0.0f, 0.0f, 80.0f), 1e-3f);
}

TEST_F(AirTest, AnObstacleAheadEndsAVertAirUprightAndAsksForASnap)
{
    world.AddBox(btVector3(0.0f, 40.0f, 300.0f), btVector3(100.0f, 10.0f, 100.0f));
    Make();
    // Pitched by half a radian, so that ending upright takes a real correction.
    Place(btVector3(0.0f, 0.0f, 300.0f), btMatrix3x3(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), 0.5f)));
    skater->m_inVertAir = skater->m_lipLaunch = true;
    // Starts positive, as if a landing were predicted, so the negative value at the end shows that
    // the step cleared it.
    skater->m_airTimer = 0.5f;
    skater->m_velocity = btVector3(0.0f, 40.0f, 0.0f);
    skater->UpdateMovement(&world.world(), kDt);

    // The basis keeps the skater's axes in its rows; row 2 is up.
    ExpectNear(world.ghost()->getWorldTransform().getBasis()[2], btVector3(0.0f, 0.0f, 1.0f), 1e-5f);
    EXPECT_FALSE(skater->m_inVertAir || skater->m_lipLaunch);
    EXPECT_TRUE(skater->m_snapToGround);
    EXPECT_LT(skater->m_airTimer, 0.0f);
}

TEST_F(AirTest, AFallTooDeepToSurviveIsAFreeFallWithARespawn)
{
    world.AddTriangleGround(2, 20000.0f);
    Make();
    struct Case
    {
        const char* what;
        float roof;
        bool offTag6;
        int roofTopIndex;
        bool freeFall;
    };
    // A free fall needs both the depth and a start that allows it: tag-6 ground or a roof top. The
    // second case lacks the depth, the last one the start.
    const Case cases[] = {
        { "600 below, off tag-6 ground", 600.0f, true, -1, true },
        { "400 below", 400.0f, true, -1, false },
        { "600 below, off a roof top", 600.0f, false, 2, true },
        { "600 below, off plain ground", 600.0f, false, -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Just past the roof's edge, moving on.
        skater->SetPosition(engine::core::vector3df(0.0f, 20.0f, c.roof));
        // The origin rides 80 above the feet, so the feet leave at the roof's own height and the
        // drop is the full 600 or 400.
        Fly(btVector3(0.0f, 20.0f, c.roof + 80.0f), btVector3(0.0f, 20.0f, 0.0f));
        skater->m_lastGroundTag6Or11 = c.offTag6;
        skater->m_roofTopIndex = c.roofTopIndex;
        // A free fall leaves its flags, clip, slow motion and respawn count behind. Without these
        // resets the first case would make the second, which expects none of them, fail.
        skater->m_roofTop = skater->m_isBailing = skater->m_helicopterDown = false;
        skater->m_airTimer = -1.0f;
        skater->SetAnim("idle_ground", true, 0.0f, 1.0f, 1.0f);
        Application::GetInstance().SetSlowMotion(1.0f);
        skaterWorld.respawns = 0;
        skater->UpdateMovement(&world.world(), kDt);

        EXPECT_GT(skater->m_airTimer, 0.0f) << "the ground was found";
        EXPECT_EQ(skater->GetCurrentAnimName() == std::string("free_fall"), c.freeFall);
        EXPECT_EQ(skater->m_isBailing, c.freeFall);
        EXPECT_EQ(skaterWorld.respawns, c.freeFall ? 1 : 0);
        EXPECT_EQ(Application::GetInstance().m_slowMotion, c.freeFall ? 0.7f : 1.0f);
        // The two starts end in different flags: tag-6 ground sets this one, a roof top the next.
        EXPECT_EQ(skater->m_helicopterDown, c.freeFall && c.offTag6);
        EXPECT_EQ(skater->m_roofTop, c.freeFall && !c.offTag6);
    }
}

TEST_F(AirTest, FlyingLevelOverARampDropsIn)
{
    QuarterPipe(1);
    Make();
    // 900 is well above the pipe's 400 top, and the motion is level, so the step itself must turn
    // it downward.
    Fly(btVector3(0.0f, 200.0f, 900.0f), btVector3(0.0f, 10.0f, 0.0f));
    skater->m_airTimer = -1.0f;
    skater->UpdateMovement(&world.world(), kDt);

    EXPECT_TRUE(skater->m_droppedIn);
    EXPECT_EQ(skater->m_targetSpeed, Level(3));
    EXPECT_EQ(skater->m_speed, Level(2));
    EXPECT_TRUE(Runs("PlayerSpeed02"));
    EXPECT_TRUE(skater->m_doNotPush);
    // Straight down, 25 off the face (whose normal leans toward -Y there).
    const btVector3 v = skater->m_velocity;
    EXPECT_NEAR(v.x(), 0.0f, 1e-4f);
    EXPECT_NEAR(v.y(), 0.0f, 1e-3f);
    EXPECT_LT(v.z(), 0.0f);
    // From y = 200, 25 back along -Y gives 175; the 10 a step of level motion is not added, or
    // this would be 185.
    EXPECT_NEAR(world.ghost()->getWorldTransform().getOrigin().y(), 175.0f, 0.5f);
}

TEST_F(AirTest, AWallRideInTheAirEndsLowByLandingHighByPushingOffOrWithAJump)
{
    world.AddTriangleGround(2, 20000.0f);
    world.AddWall(btVector3(-60.0f, -2000.0f, 0.0f), btVector3(-60.0f, 2000.0f, 0.0f), 200.0f);
    Make();
    struct Case
    {
        const char* what;
        btVector3 origin;
        bool pressA;
        const char* clip;
        float pushes;
        const char* automat;
    };
    // The wall stands at x = -60 and is 200 high. At x = 200 it is out of reach, so the height
    // alone decides between landing at 100 and pushing off at 300; the last case is 60 from the
    // wall and below its top.
    const Case cases[] = {
        { "low: lands",
          { 200.0f, 0.0f, 100.0f },
          false,
          "ollie_jump_landing_to_idle_ground_medium",
          1.0f,
          "PlayerSpeed01" },
        { "high, the wall gone: pushes off",
          { 200.0f, 0.0f, 300.0f },
          false,
          "fs_wallride_idle_push_to_ollie_jump_up_idle",
          1.0f,
          "PlayerSpeed01" },
        { "beside the wall with A: jumps off",
          { 0.0f, 0.0f, 150.0f },
          true,
          "fs_wallride_idle_to_ollie_jump_up_idle",
          2.0f,
          "InTheAir" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fly(c.origin, btVector3(0.0f, 10.0f, 0.0f));
        skater->SetHeading(0.0f);
        skater->m_wallRideHeading = 0.0f;
        skater->m_isWallRiding = true;
        // Points away from the wall. Ending the ride moves the skater by it once, and the jump
        // with A once more: 25 or 50 along x.
        skater->m_wallPushOffset = btVector3(25.0f, 0.0f, 0.0f);
        skater->m_airTimer = 1.0f;
        skater->SetAnim("fs_wallride_idle", true, 0.0f, 1.0f, 1.0f);
        // Written in every case, so a press cannot carry over into the next one.
        skater->m_controlUpdate[Skater::CONTROL_A] = c.pressA ? 1 : 0;
        skater->UpdateMovement(&world.world(), kDt);

        EXPECT_FALSE(skater->m_isWallRiding);
        EXPECT_EQ(skater->GetCurrentAnimName(), std::string(c.clip));
        EXPECT_TRUE(Runs(c.automat));
        EXPECT_NEAR(world.ghost()->getWorldTransform().getOrigin().x() - c.origin.x(), 25.0f * c.pushes, 1e-3f);
        if (c.pressA) {
            // Turned 30 degrees away from the wall, the heading with it.
            EXPECT_NEAR(skater->m_velocity.x(), 10.0f * 0.5f, 1e-3f);
            EXPECT_NEAR(skater->m_velocity.y(), 10.0f * 0.8660254f, 1e-3f);
            // A positive heading turns from +Y toward +X, away from the wall, which matches the
            // velocity of (5, 8.66).
            EXPECT_NEAR(skater->GetHeading(), 30.0f * kDegrees, 1e-4f);
        }
    }
}

TEST_F(AirTest, TurnsAboutAnAxisThatIsNotThereAreSkipped)
{
    world.AddTriangleGround(2, 20000.0f);
    // A wall straight ahead: the jump off it turns about nothing.
    world.AddWall(btVector3(-2000.0f, 40.0f, 0.0f), btVector3(2000.0f, 40.0f, 0.0f), 400.0f);
    Make();
    struct Case
    {
        const char* what;
        bool fromLip;
        btVector3 walk;
    };
    // Straight down has no level direction to turn toward, and heading 0 lies along the wall's
    // normal. Either way the turn's axis has length zero, and normalising it would give NaN.
    const Case cases[] = {
        { "a drop-in from a lip straight down", true, { 0.0f, 0.0f, -5.0f } },
        { "a jump off a wall ride facing the wall", false, { 0.0f, 10.0f, 0.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fly(btVector3(0.0f, 0.0f, 300.0f), c.walk);
        skater->SetHeading(0.0f);
        skater->m_dropInFromLip = c.fromLip;
        skater->m_isWallRiding = !c.fromLip;
        skater->m_wallRideHeading = 0.0f;
        skater->SetAnim("fs_wallride_idle", true, 0.0f, 1.0f, 1.0f);
        // Rays 2 and 3 are set by hand to a near hit on a face looking back at the skater.
        skater->m_rayFraction[2] = skater->m_rayFraction[3] = 0.1f;
        skater->m_rayNormal[2] = skater->m_rayNormal[3] = btVector3(0.0f, -1.0f, 0.0f);
        skater->m_controlUpdate[Skater::CONTROL_A] = 1;
        skater->m_airTimer = c.fromLip ? -1.0f : 1.0f;
        skater->UpdateMovement(&world.world(), kDt);
        const btTransform& T = world.ghost()->getWorldTransform();
        // A NaN or infinity in one component makes its row's length non-finite, so three lengths
        // cover the whole basis.
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(std::isfinite(T.getBasis()[row].length())) << row;
        EXPECT_TRUE(std::isfinite(skater->m_velocity.length()));
        EXPECT_TRUE(std::isfinite(skater->GetHeading()));
    }
}

} // namespace
} // namespace airtest
