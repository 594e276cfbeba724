// Speed levels, braking and the walk vector the speed makes, with the
// skater rolling under its own movement step.

#include "support/GroundFixture.h"

#include "Game/automat/Automat.h"
#include "packkit/AutomatAssembler.h"
#include "support/TestResourceRegistry.h"

namespace groundtest {
namespace {

// Tests set a speed level or a raw target, run steps of 1/30 s and compare the trace with speeds
// worked out by hand. The speed moves towards its target at a rate times dt, slopes and brakes
// alter speed or target, and the walk follows from the speed and the heading. On the slopes used
// here heading 0 faces uphill and pi downhill. Stick input is written again before each step
// through the input hook, while a pressed button stays in the handler until the test clears it.
TEST_F(GroundTest, OnFlatGroundTheSpeedClimbsToItsTargetAtTheRateOfTheStep)
{
    struct Case
    {
        const char* what;
        int level;
        bool afterDropIn;
        std::vector<float> speeds; // per step; 0 stands for the level's value
    };
    // A rate times dt is the gain per step: 10000 / 30 is 333.3, so level 5 is reached in the
    // second step, and 600 / 30 is 20, so level 1 is reached in the fourth.
    const Case cases[] = {
        { "10000 a second squared", 5, false, { 333.3f, 0.0f, 0.0f } },
        { "600 after a drop-in", 1, true, { 20.0f, 40.0f, 60.0f, 0.0f, 0.0f } },
    };
    world.AddGround();
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->SetMaxSpeedIndice(c.level);
        skater->m_slowAccel = c.afterDropIn;
        const Trace trace = Run(static_cast<int>(c.speeds.size()));
        // Adds up the expected walks, so an error in one step shows in all later ones. After the
        // drop-in, speeds 20, 40 and 60 give y = 1.33, 4 and 8.
        float y = 0.0f;
        for (size_t i = 0; i < c.speeds.size(); ++i) {
            const float expected = c.speeds[i] > 0.0f ? c.speeds[i] : Level(c.level);
            EXPECT_NEAR(trace[i].speed, expected, 0.05f) << "step " << i;
            EXPECT_TRUE(trace[i].grounded);
            // The walk of a step is 2 dt x speed along the heading.
            y += 2.0f * kDt * expected;
            ExpectNear(trace[i].origin, btVector3(0.0f, y, 80.0f), 0.3f);
        }
        EXPECT_FALSE(skater->m_slowAccel) << "cleared once the target is reached";
    }
}

TEST_F(GroundTest, AStoppedSkaterOnFlatGroundStaysPut)
{
    world.AddGround();
    // A heading other than 0, so that a reset to the default would show.
    Make(btVector3(0.0f, 0.0f, 80.0f), 1.0f);
    const Trace trace = Run(10);
    for (const Row& row : trace) {
        ExpectNear(row.origin, btVector3(0.0f, 0.0f, 80.0f), 1e-3f);
        EXPECT_FLOAT_EQ(row.heading, 1.0f);
        EXPECT_EQ(row.speed, 0.0f);
        EXPECT_TRUE(row.walk.isZero());
    }
    EXPECT_EQ(Call(kIsIdle), 1.0f);
}

// Rolling down a 40-degree slope: the speed grows, the level rises up to the
// cap, and reaching level 3 starts the fast riding automat in place of the
// base one, with "DoNotPush" answering true for the update after that step
// only.
struct DownhillCase
{
    // Becomes part of the test's name through the generator below, so it must be unique and hold
    // just letters, digits or underscores.
    const char* what;
    int firstTag;
    // The highest level the slope may raise the target to. The speed itself may go past that
    // level, up to just below the next.
    int cap;
};
class DownhillTest : public GroundTest, public ::testing::WithParamInterface<DownhillCase>
{
};

TEST_P(DownhillTest, TheLevelRisesToItsCap)
{
    TestResourceRegistry registry;
    packkit::AutomatAssembler base("Player");
    base.State("entry");
    const int baseId = registry.Add("Player_graphml", "Player.graphml", base.Build());
    packkit::AutomatAssembler fastRide("PlayerSpeed02");
    fastRide.State("entry");
    const int fastRideId = registry.Add("PlayerSpeed02_graphml", "PlayerSpeed02.graphml", fastRide.Build());
    ASSERT_TRUE(registry.Install());
    // Loaded to have their data at hand: trace rows are matched with these two by address.
    Automat riding, loaded;
    ASSERT_TRUE(riding.Load(baseId));
    ASSERT_TRUE(loaded.Load(fastRideId));

    const int cap = GetParam().cap;
    Slope(40.0f, { GetParam().firstTag });
    Make(OnSlope(40.0f, 3500.0f), SIMD_PI);
    Ride(1);
    // What the automats of each update read.
    std::vector<bool> doNotPush;
    // The hook runs before each step, so entry i is what step i starts with. The extra push after
    // the run adds what the last step left, which makes entry i + 1 the result of step i.
    Input input;
    input.before = [&](Skater& s) { doNotPush.push_back(s.m_doNotPush); };
    const Trace trace = Run(90, Every(input));
    doNotPush.push_back(skater->m_doNotPush);

    int levelThreeStep = -1;
    for (size_t i = 0; i < trace.size(); ++i) {
        EXPECT_TRUE(trace[i].grounded) << i;
        if (levelThreeStep < 0 && trace[i].target == Level(3))
            levelThreeStep = static_cast<int>(i);
        ASSERT_LE(trace[i].target, Level(cap)) << i;
    }
    // Must be above 0, not just found: the next check reads the row before it.
    ASSERT_GT(levelThreeStep, 0);
    EXPECT_EQ(trace[levelThreeStep - 1].automat, riding.m_data) << "Player.graphml";
    EXPECT_EQ(trace[levelThreeStep].automat, loaded.m_data) << "PlayerSpeed02.graphml";
    // True for one entry alone: the step that reaches level 3 sets the flag, the following update
    // reads it, and the step after that clears it.
    for (size_t i = 0; i < trace.size(); ++i)
        EXPECT_EQ(doNotPush[i + 1], static_cast<int>(i) == levelThreeStep) << i;
    EXPECT_EQ(trace.back().target, Level(cap));
    // With cap 3 the target stays at level 3 while the speed runs on to one unit below level 4.
    EXPECT_FLOAT_EQ(trace.back().speed, Level(cap + 1) - 1.0f) << "held below the next level";
    EXPECT_LT(trace.back().origin.z(), trace.front().origin.z() - 500.0f);
}

INSTANTIATE_TEST_SUITE_P(Caps, DownhillTest,
                         ::testing::Values(DownhillCase{ "Cap3", 0, 3 }, DownhillCase{ "Cap4OnTag6", 6, 4 }),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(GroundTest, ClimbingFastDropsToLevelThree)
{
    Slope(20.0f);
    Make(OnSlope(20.0f, 200.0f), 0.0f);
    Ride(4);
    // The climb shows in the displacement a step leaves behind, so the first step still sees level
    // motion and keeps level 4. By the third the target and the speed are both down to level 3.
    const Trace trace = Run(3);
    EXPECT_EQ(trace[0].target, Level(4)) << "the first step leaves a level displacement";
    EXPECT_EQ(trace[2].target, Level(3));
    EXPECT_FLOAT_EQ(trace[2].speed, Level(3));
    EXPECT_GT(trace[2].origin.z(), trace[0].origin.z());
}

// The camera settings of a level, as a chase camera keeps its goals.
class CameraGoals : public ChaseCamera
{
public:
    // Formed through CameraGoals, which is how C++ lets a derived class name a protected member.
    // Its type is still a ChaseCamera member pointer, so it works on the fixture's camera.
    static constexpr float ChaseCamera::*kFov = &CameraGoals::m_dollyFov;
    static constexpr float ChaseCamera::*kOffset = &CameraGoals::m_speedOffsetGoal;
};

TEST_F(GroundTest, ASpeedLevelSetsTheTargetTheLaunchLevelAndTheCamera)
{
    world.AddGround();
    Make();
    struct Case
    {
        int level;
        int launchBefore;
        float target; // 0: stopped; else the level's value
        int launch;
        float fov, offset; // NAN: the camera keeps its goals
    };
    // The rows run in order on one skater, so a row's old level is the one set by the row above.
    // If the launch level was one below the old level it becomes one below the new: 5 after 4 with
    // launch 3 gives 4. Otherwise it becomes the new level: 3 after 2 with launch 4 gives 3. A
    // stop gives -1.
    const Case cases[] = {
        { 1, -1, 1, 0, 0.9424778f, -12.5f }, // the launch level matched the stopped target
        { 2, 0, 2, 1, 1.0471976f, -25.0f }, // the launch level matched the old level 1
        { 3, 4, 3, 3, 1.1519173f, -37.5f },  { 4, 1, 4, 4, NAN, NAN },   { 5, 3, 5, 4, NAN, NAN },
        { 0, 3, 0, -1, 0.8377581f, 0.0f },   { -1, 3, 0, -1, NAN, NAN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        skater->m_launchLevel = c.launchBefore;
        // Marker values that no row expects, so a level that leaves the camera alone can be told
        // from one that sets it. Levels 0 to 3 set 48, 54, 60 and 66 degrees in radians and move
        // the offset by -12.5 a level.
        camera->SetDollyZoom(0.5f);
        camera->SetSpeedDistanceOffset(99.0f);
        skater->SetMaxSpeedIndice(c.level);
        EXPECT_EQ(skater->m_targetSpeed, c.level > 0 ? Level(c.level) : 0.0f);
        EXPECT_EQ(skater->m_launchLevel, c.launch);
        EXPECT_FLOAT_EQ((*camera).*CameraGoals::kFov, std::isnan(c.fov) ? 0.5f : c.fov);
        EXPECT_FLOAT_EQ((*camera).*CameraGoals::kOffset, std::isnan(c.offset) ? 99.0f : c.offset);
        EXPECT_EQ(Call(kGetMaxSpeed), c.level > 0 ? c.level : 0.0f);
    }
}

TEST_F(GroundTest, TheLevelScriptHonoursAForcedPowerslideButStillStops)
{
    world.AddGround();
    Make();
    Ride(1);
    // While this is set the script call for level 2 does nothing at all, so the acceleration flag
    // survives it as well. Level 0 still goes through, stopping the skater and clearing that flag.
    skater->m_forcePowerSlide = true;
    skater->m_needAccelerateAfterCollision = true;
    Call(kSetMaxSpeed, { 2.0f });
    EXPECT_EQ(skater->m_targetSpeed, Level(1)) << "level 2 ignored";
    EXPECT_EQ(Call(kNeedAccelerateAfterCollision), 1.0f);
    Call(kSetMaxSpeed, { 0.0f });
    EXPECT_EQ(skater->m_targetSpeed, 0.0f);
    EXPECT_EQ(Call(kNeedAccelerateAfterCollision), 0.0f);
}

TEST_F(GroundTest, DownhillATargetThatIsNoLevelRisesToLevelOneAndLevelFiveStays)
{
    Slope(40.0f);
    Make();
    // 0 is not a target here; it picks the second case, a ride at level 5.
    for (const float target : { 100.0f, 0.0f }) {
        SCOPED_TRACE(target);
        Stand(OnSlope(40.0f, 3000.0f), SIMD_PI);
        if (target > 0.0f) {
            // 100 is not the speed of a level, so the level query answers 0 until the skater picks
            // up level 1's speed.
            skater->SetMaxSpeed(target);
            // Close enough that the slope carries the speed over level 1 within the 12 steps.
            skater->m_speed = Level(1) - 1.5f; // just below level 1
        } else {
            Ride(5);
        }
        EXPECT_EQ(Call(kGetMaxSpeed), target > 0.0f ? 0.0f : 5.0f);
        const Trace trace = Run(12);
        EXPECT_EQ(trace.back().target, target > 0.0f ? Level(1) : Level(5));
        EXPECT_GT(trace.back().speed, trace.front().speed) << "it gains speed downhill";
    }
}

// Braking -------------------------------------------------------------------

TEST_F(GroundTest, AStickHeldBackBrakesOnlyWithAPowerslideAndStopsBelowZero)
{
    world.AddGround();
    Make();
    Ride(1);
    Input back;
    back.before = [](Skater& s) { s.m_controlUpdate[Skater::CONTROL_BACK] = 1; };
    Handler().m_pressed |= COnFootControlHandler::PAD_DOWN;
    Run(3, Every(back));
    EXPECT_FALSE(skater->m_isBraking) << "no powerslide asked for";
    EXPECT_EQ(skater->m_speed, Level(1));

    // The distance argument acts as the braking rate: 900 / 30 takes 30 off the speed each step.
    Call(kPowerSlideControl, {}, { { "angle", 3.0f }, { "distance", 900.0f } });
    const Trace trace = Run(4, Every(back));
    EXPECT_NEAR(trace[0].speed, Level(1) - 30.0f, 0.01f);
    EXPECT_TRUE(skater->m_isBraking || trace.back().speed == 0.0f);
    // Exactly zero: the last step would take the speed below zero and is cut off there. The stop
    // also clears the target and the powerslide values, so braking again needs a new powerslide
    // call.
    EXPECT_EQ(trace.back().speed, 0.0f);
    EXPECT_EQ(trace.back().target, 0.0f) << "stopped";
    EXPECT_EQ(skater->m_powerSlideAngle, 0.0f);
    EXPECT_EQ(skater->m_powerSlideDecel, 0.0f) << "the powerslide is forgotten";
}

TEST_F(GroundTest, BrakingSlowlyOnASteepRampHoldsTheSpeedAndBendsTheWalkDownhill)
{
    Slope(40.0f, { 3 });
    // Across the slope, a little uphill.
    const float heading = 0.5f;
    Make(OnSlope(40.0f, 1500.0f), heading);
    Call(kPowerSlideControl, {}, { { "distance", 900.0f } });
    // Target and speed are equal, so no acceleration mixes with the braking.
    skater->SetMaxSpeed(50.0f);
    skater->m_speed = 50.0f;
    Run(6); // settles on the ramp
    Handler().m_pressed |= COnFootControlHandler::PAD_DOWN;
    const float before = skater->GetHeading();
    Input back;
    back.before = [](Skater& s) { s.m_controlUpdate[Skater::CONTROL_BACK] = 1; };
    const Trace trace = Run(4, Every(back));
    EXPECT_EQ(Call(kIsBreaking), 1.0f);
    // At 900 a second squared, 50 would be gone in two steps, so an unchanged speed after four
    // shows that the braking rate was not applied.
    EXPECT_EQ(trace.back().speed, 50.0f) << "too slow to slide on a steep ramp";
    EXPECT_LT(trace.back().walk.z(), 0.0f) << "bent downhill";
    // The fall line faces -Y: heading pi.
    EXPECT_GT(std::fabs(trace.back().heading - before), 0.05f);
    // The first check proves that the heading moved, this one that it moved the right way.
    EXPECT_LT(std::fabs(trace.back().heading - SIMD_PI), std::fabs(before - SIMD_PI)) << "turned toward the fall line";
    Handler().m_pressed &= static_cast<uint16_t>(~COnFootControlHandler::PAD_DOWN);
    Run(1);
    EXPECT_FALSE(skater->m_isBraking) << "the brake ends when down is let go";
}

TEST_F(GroundTest, TheBrakeHoldsWhileDownStaysPressedAfterTheStickLetsGo)
{
    MakeOnFlatGround();
    Ride(2);
    // A weak brake on purpose: 30 / 30 takes 1 off a step, so the speed is far from zero when the
    // checks run and the brake cannot end by stopping.
    Call(kPowerSlideControl, {}, { { "distance", 30.0f } });
    Input back;
    back.before = [](Skater& s) { s.m_controlUpdate[Skater::CONTROL_BACK] = 1; };
    Handler().m_pressed |= COnFootControlHandler::PAD_DOWN;
    Run(1, Every(back));
    ASSERT_TRUE(skater->m_isBraking);
    // Run without the hook, so the stick no longer asks for the brake and the held button alone
    // keeps it on.
    const Trace held = Run(3);
    EXPECT_TRUE(skater->m_isBraking) << "down is still pressed";
    EXPECT_LT(held.back().speed, held.front().speed);
    Handler().m_pressed &= static_cast<uint16_t>(~COnFootControlHandler::PAD_DOWN);
    Run(1);
    EXPECT_FALSE(skater->m_isBraking);
}

TEST_F(GroundTest, AfterAWallHitTheWalkStartsAtAFifthAndRecoversOverTwoSeconds)
{
    world.AddGround();
    Make();
    Ride(2);
    // Lets the ride settle, so the displacement saved next is the steady one that the scaled walks
    // are measured against.
    Run(2);
    const btVector3 full = skater->m_velocity;
    skater->m_collisionSlowTimer = 2.0f;
    // 61 steps, so that row 60, where the two seconds are up, exists.
    const Trace trace = Run(61);
    for (int i : { 0, 15, 30, 45, 60 }) {
        SCOPED_TRACE(i);
        // Row i is scaled with the time left before that step is taken off: rows 0, 15, 30, 45 and
        // 60 have 2, 1.5, 1, 0.5 and 0 s left, for scales of 0.2, 0.4, 0.6, 0.8 and 1.
        const float t = 2.0f - kDt * static_cast<float>(i);
        const float scale = std::min(0.2f + 0.8f * (2000.0f - 1000.0f * std::max(t, 0.0f)) / 2000.0f, 1.0f);
        EXPECT_NEAR(trace[i].walk.length(), full.length() * scale, 0.01f);
    }
    // Scaling the stored displacement would compound from step to step; the factor goes on the
    // walk alone.
    EXPECT_EQ(skater->m_velocity, full) << "the displacement itself is not scaled";
}

} // namespace
} // namespace groundtest
