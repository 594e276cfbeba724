// "Jump" and the landing prediction: the rise and its timing, the clips
// timed by it, the jump off a rail, the flight of an ollie step by step, and
// the prediction's landings (the void, a quarter pipe, the vertical-ramp
// search).

#include "AirFixture.h"

#include "scene/ITimelineController.h"

#include <cmath>

namespace airtest {
namespace {

constexpr float kJumpHeight = 90.0f;

float ClipMs(const char* name)
{
    return static_cast<float>(packkit::SkaterFilesWriter::ClipMs(name));
}

class JumpTest : public AirTest
{
protected:
    void SetUp() override
    {
        AirTest::SetUp();
        // Of triangles, as a level's: a ray into a box 20,000 across may
        // miss it by float precision.
        world.AddTriangleGround(2, 20000.0f);
        Make();
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->m_statJumpHeight = static_cast<int>(kJumpHeight);
    }
    void Jump(float power, float miniOllie = 0.0f)
    {
        CallFunc call("test");
        call.AddPositional(Token::String("ollie"));
        call.AddPositional(Token::Number(power));
        call.AddNamed("miniollie", Token::Number(miniOllie));
        skater->FunctionCall(call, skater->FirstFunctionId() + kJump);
    }
    float ClipSpeed() const
    {
        return AnimatedWorldObject::GetTimeline(skater->GetAnimatorSet(AnimatedWorldObject::CURRENT))->getScale();
    }
};

TEST_F(JumpTest, JumpTimesTheRiseAndItsClips)
{
    struct Case
    {
        const char* what;
        float power;
        float forwardZ;
        float risingFor; // a rise under way (-1 none)
        int grindType; // on a rail (-1 none)
        float miniOllie;
        float rise; // expected; -1: no jump
        const char* first;
        const char* base;
    };
    const Case cases[] = {
        { "an ollie", 100.0f, 0.0f, -1.0f, -1, 0.0f, 0.44233f, "ollie_jump_up", "ollie" },
        { "downhill: 54 units", 100.0f, -0.05f, -1.0f, -1, 0.0f, 0.34263f, "ollie_jump_up", "ollie" },
        { "a mini ollie", 100.0f, 0.0f, -1.0f, -1, 1.0f, 0.44233f, "ollie_soft_jump_up", "ollie_soft" },
        { "off a rail, mini ollie or not", 100.0f, 0.0f, -1.0f, 0, 1.0f, 0.44233f, "fs_50-50_idle_jump_up_to_ollie",
          "ollie" },
        { "while rising", 100.0f, 0.0f, 0.2f, -1, 0.0f, -1.0f, nullptr, nullptr },
        { "power 0", 0.0f, 0.0f, -1.0f, -1, 0.0f, -1.0f, nullptr, nullptr },
        { "power below 0", -50.0f, 0.0f, -1.0f, -1, 0.0f, -1.0f, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->m_forwardZ = c.forwardZ;
        skater->m_jumpTimer = c.risingFor;
        skater->m_animQueue.clear();
        skater->m_isOnGrind = c.grindType >= 0;
        skater->m_grindType = c.grindType;
        skater->Rail().reversed = true; // frontside
        ArmChargeDelay();
        trickFinishes = 0;
        skater->SetAnim("idle_ground", true, 0.0f, 1.0f, 1.0f);
        const std::string before = skater->GetCurrentAnimName();
        Jump(c.power, c.miniOllie);

        EXPECT_EQ(ChargeDelayMs(), 1000.0f) << "every jump restarts the camera's charge delay";
        if (c.rise < 0.0f) {
            EXPECT_EQ(skater->m_jumpTimer, c.risingFor);
            EXPECT_EQ(skater->GetCurrentAnimName(), before);
            EXPECT_TRUE(skater->m_animQueue.empty());
            continue;
        }
        EXPECT_NEAR(skater->m_jumpTimer, c.rise, 1e-4f);
        EXPECT_NEAR(skater->m_jumpDuration, c.rise, 1e-4f);
        EXPECT_NEAR(skater->m_jumpVerticalSpeed, 920.0f * c.rise, 0.01f);
        EXPECT_TRUE(skater->m_apexReached && skater->m_launchedFromRamp && skater->m_launchFlag2);
        // The rise clip lasts the rise, the landing clip as long, the idle
        // clip the time between.
        ASSERT_GT(skater->m_airTimer, 2.0f * c.rise) << "a landing was predicted";
        EXPECT_EQ(skater->GetCurrentAnimName(), std::string(c.first));
        EXPECT_NEAR(ClipSpeed(), ClipMs(c.first) / (c.rise * 1000.0f), 1e-3f);
        ASSERT_EQ(skater->m_animQueue.size(), 2u);
        const std::string idle = std::string(c.base) + "_jump_up_idle";
        const std::string down = std::string(c.base) + "_jump_down";
        EXPECT_EQ(skater->m_animQueue[0].name, idle);
        const float idleSpeed = ClipMs(idle.c_str()) / ((skater->m_airTimer - 2.0f * c.rise) * 1000.0f);
        EXPECT_NEAR(skater->m_animQueue[0].speed, idleSpeed, idleSpeed * 1e-3f);
        EXPECT_EQ(skater->m_animQueue[1].name, down);
        EXPECT_NEAR(skater->m_animQueue[1].speed, ClipMs(down.c_str()) / (c.rise * 1000.0f), 1e-3f);
        EXPECT_EQ(trickFinishes, c.grindType >= 0 ? 1 : 0);
        EXPECT_FALSE(skater->m_isOnGrind);
    }
}

TEST_F(JumpTest, AnOllieRisesFallsAndLandsWhereItWasPredicted)
{
    // Off the world's origin: a flight straight up its axis would cast its
    // rays three steps at a time.
    Stand(btVector3(300.0f, 200.0f, 80.0f), 0.5f);
    const float heading = skater->GetHeading();
    Jump(100.0f);
    const float rise = skater->m_jumpTimer;
    const int predictedSteps = static_cast<int>(std::lround(skater->m_airTimer / kDt));
    EXPECT_NEAR(skater->m_fallReferenceHeight, 0.0f, 0.5f) << "the ground's height";
    // 14 rise steps of dt v, v losing 920 dt a step, from 0.9 H above the
    // feet.
    float apex = 80.0f - 0.9f * kHalfHeight;
    for (int k = 0; k < 14; ++k)
        apex += kDt * (920.0f * rise - 920.0f * kDt * static_cast<float>(k));
    EXPECT_NEAR(skater->m_jumpPeakHeight, apex, 0.5f) << "the apex above the landing";

    float speed = 920.0f * rise;
    float z = world.ghost()->getWorldTransform().getOrigin().z();
    int landedStep = -1;
    for (int step = 0; step < 60 && landedStep < 0; ++step) {
        const bool rising = skater->m_jumpTimer > 0.0f;
        const Trace trace = Run(1);
        const float now = trace.back().origin.z();
        if (rising) {
            SCOPED_TRACE(step);
            EXPECT_NEAR(now - z, kDt * speed, 0.05f) << "offset + dt v";
            EXPECT_FALSE(trace.back().grounded);
            speed -= 920.0f * kDt;
        }
        if (step == 0) {
            EXPECT_EQ(trace.back().anim, "ollie_jump_up");
        }
        if (trace.back().grounded && !rising)
            landedStep = step;
        z = now;
    }
    // The prediction flies a point 8 above the feet down to the ground;
    // the board touches it once the feet are within 15 of it: 23 units,
    // at most two steps before.
    EXPECT_GE(predictedSteps - (landedStep + 1), 0);
    EXPECT_LE(predictedSteps - (landedStep + 1), 2);
    EXPECT_NEAR(z, 80.0f, 1.0f);
    EXPECT_FLOAT_EQ(skater->GetHeading(), heading);
}

TEST_F(AirTest, APredictionOverTheVoidFindsNoLanding)
{
    Make(btVector3(0.0f, 0.0f, 500.0f), 0.0f);
    skater->m_velocity = btVector3(0.0f, 10.0f, -3.0f);
    skater->m_predictedLandingVector = btVector3(0.0f, 0.6f, 0.8f);
    btTransform takeOff = world.ghost()->getWorldTransform();
    skater->predictLanding(&world.world(), takeOff);
    EXPECT_EQ(skater->m_airTimer, -1.0f);
    ExpectNear(skater->m_predictedLandingVector, btVector3(0.0f, 0.0f, 1.0f), 0.0f);
}

TEST_F(JumpTest, AFlightOntoAQuarterPipeLiftsTheTakeOffOffTheFace)
{
    QuarterPipe(1);
    // Falling onto the curve where it is 22 degrees steep.
    Place(btVector3(0.0f, 150.0f, 500.0f), 0.0f);
    skater->m_velocity = btVector3(0.0f, 0.0f, -5.0f);
    btTransform takeOff = world.ghost()->getWorldTransform();
    skater->predictLanding(&world.world(), takeOff);

    ASSERT_GT(skater->m_airTimer, 0.0f);
    EXPECT_TRUE(skater->m_vertAirFlag2);
    EXPECT_TRUE(skater->m_resetTilt);
    const btVector3 N = skater->m_predictedLandingVector;
    EXPECT_NEAR(N.y(), -std::sin(std::asin(150.0f / kPipeRadius)), 0.15f) << "the face's normal";
    ExpectNear(takeOff.getOrigin() - btVector3(0.0f, 150.0f, 500.0f), 1.1f * kHalfHeight * N, 1e-3f);
    EXPECT_NEAR(skater->m_airTimer, skater->m_predictedLandingTime + 1.0f, 1e-4f);
}

TEST_F(JumpTest, TheVerticalRampSearchAimsTheVertAirAtTheSteepFace)
{
    QuarterPipe(1);
    // Coming down in a vert air over the gentle foot of the face, drifting
    // along it.
    Place(btVector3(0.0f, 100.0f, 700.0f), 0.0f);
    skater->CastAllRays(&world.world(), kDt);
    skater->m_inVertAir = true;
    skater->m_velocity = btVector3(3.0f, 0.0f, -5.0f);
    btTransform takeOff = world.ghost()->getWorldTransform();
    skater->predictLanding(&world.world(), takeOff);

    ASSERT_GT(skater->m_airTimer, 0.0f);
    const btVector3 N = skater->m_predictedLandingVector;
    EXPECT_GE(std::hypot(N.x(), N.y()), skater->m_landingFactorA) << "the march reached the steep face";
    const btVector3 v = skater->m_velocity;
    EXPECT_GT(v.y(), 1.0f) << "aimed at the steep face, where it drifted along the ramp before";
    EXPECT_LE(std::hypot(v.x(), v.y()), 2.0f * 3.0f) << "at most twice as fast";
    EXPECT_EQ(v.z(), -5.0f);
    // A vert air's take-off stays.
    ExpectNear(takeOff.getOrigin(), btVector3(0.0f, 100.0f, 700.0f), 0.0f);
}

TEST_F(JumpTest, TheJumpQueries)
{
    struct Case
    {
        int grindType;
        bool frontside;
        const char* prepare;
    };
    const Case cases[] = {
        { 0, false, "bs_50-50_idle_jump_prepare" },
        { 2, false, "fs_nose_grind_idle_jump_prepare" },
        { 10, true, "fs_smith_grind_idle_jump_prepare" },
        { -1, true, "jump_prepare" },
        { 11, true, "jump_prepare" },
    };
    for (const Case& c : cases) {
        skater->m_grindType = c.grindType;
        skater->Rail().reversed = c.frontside;
        EXPECT_EQ(CallText(kGetPrepareJumpAnim, "jump_prepare"), c.prepare) << c.grindType;
    }
    skater->m_grindType = -1;
    EXPECT_EQ(CallText(kGetPrepareJumpAnim, "x", "default", "named"), "named");

    struct Ground
    {
        int tag;
        bool steep;
        float canJump;
    };
    for (const Ground& g : { Ground{ 0, true, 1.0f }, Ground{ 5, false, 0.0f }, Ground{ 12, false, 1.0f },
                             Ground{ 15, true, 0.0f }, Ground{ 16, true, 1.0f } }) {
        skater->m_groundTag = g.tag;
        skater->m_onSteepGround = g.steep;
        EXPECT_EQ(Call(kCanJump), g.canJump) << g.tag;
    }
    skater->m_jumpPeakHeight = 42.0f;
    EXPECT_EQ(Call(kGetJumpPeakHeight), 42.0f);
}

} // namespace
} // namespace airtest
