// The skater's base automat, as the sample data ships it, driven by the pad.

#include "PadFixture.h"

#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "support/TestResourceRegistry.h"

#include <string>

namespace padtest {
namespace {

// Each state plays its clip, which tells where the automat is.
TEST_F(PadTest, TheBaseAutomatPushesWhileUpIsPressedAndJumpsOnA)
{
    TestResourceRegistry registry;
    registry.Add("player_graphml", "player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
    ASSERT_TRUE(registry.Install());
    Skater& skater = Steer();
    skater.m_rayFraction[0] = 0.0f; // on the ground
    const auto update = [&] {
        skater.UpdateScript(33);
        m_pad.Update(0);
        return std::string(skater.GetCurrentAnimName());
    };
    EXPECT_EQ(update(), "idle_ground__loop");
    EXPECT_EQ(update(), "idle_ground__loop");

    Raise(EvStickMove(0.0f, 1.0f));
    EXPECT_EQ(update(), "skating_idle_ground_start");
    skater.m_statJumpHeight = 90;
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_A));
    EXPECT_STREQ(skater.GetCurrentAnimName(), "ollie_jump_up") << "within the press, the jump's own clip";
}

// Standing still for five seconds, the skater takes its phone out, talks
// until the pad is touched and puts the phone away before it pushes off;
// not while a lesson or a challenge runs.
TEST_F(PadTest, StandingStillTheBaseAutomatTakesThePhoneOutUntilThePadIsTouched)
{
    TestResourceRegistry registry;
    registry.Add("player_graphml", "player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
    ASSERT_TRUE(registry.Install());
    Skater& skater = Steer();
    engine::scene::ISceneNode* phone = skater.GetCinematicObject()->GetSceneNode();
    constexpr int kStepMs = 33;
    const auto update = [&] {
        skater.UpdateScript(kStepMs);
        m_pad.Update(0);
        return std::string(skater.GetCurrentAnimName());
    };
    const auto endClip = [&] {
        Skater::AnimationTransitionCallback(nullptr, static_cast<AnimatedWorldObject*>(&skater));
    };
    // Steps until the clip changes from the idle, at most a minute.
    const auto stepsToPhone = [&] {
        int steps = 1;
        while (update() == "idle_ground__loop" && steps < 1800)
            ++steps;
        return steps;
    };

    EXPECT_NEAR(stepsToPhone() * kStepMs, 5000, 2 * kStepMs);
    EXPECT_EQ(std::string(skater.GetCurrentAnimName()), "cell_standing_idle_grab_skate_to_cell_idle");
    EXPECT_TRUE(phone->isVisible());
    endClip();
    EXPECT_EQ(update(), "cell_idle");
    EXPECT_EQ(update(), "cell_idle") << "talking on";

    Raise(EvStickMove(0.0f, 1.0f));
    EXPECT_EQ(update(), "cell_idle_drop_skate_to_idle_ground");
    EXPECT_EQ(update(), "cell_idle_drop_skate_to_idle_ground") << "the phone goes away first";
    endClip();
    EXPECT_FALSE(phone->isVisible());
    update();
    EXPECT_EQ(update(), "skating_idle_ground_start");

    // A touch that only turns the stick away also ends the wait, and keeps
    // the skater riding while it lasts: the five seconds start again once
    // the pad is let go.
    Raise(EvStickReleased(0.0f, 0.0f));
    skater.m_targetSpeed = 0.0f;
    skater.m_velocity.setZero();
    endClip();
    for (int i = 0; i < 120; ++i)
        update();
    Raise(EvStickMove(1.5708f, 1.0f));
    const Code stood = Code::Fn("HasEnteredState", { Code::Fn("GetThis"), Code::Text("stand") });
    for (int i = 0; i < 4; ++i) {
        update();
        EXPECT_EQ(Eval(skater, stood), 0.0f) << "step " << i;
    }
    Raise(EvStickReleased(0.0f, 0.0f));
    EXPECT_NEAR(stepsToPhone() * kStepMs, 5000, 3 * kStepMs);
}

TEST_F(PadTest, NoPhoneComesOutDuringALessonOrAChallenge)
{
    TestResourceRegistry registry;
    registry.Add("player_graphml", "player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
    ASSERT_TRUE(registry.Install());
    Skater& skater = Steer();
    for (const bool lesson : { true, false }) {
        SCOPED_TRACE(lesson ? "a lesson" : "a challenge");
        skater.m_inTutorial = lesson;
        skater.m_isInChallenge = !lesson;
        for (int i = 0; i < 300; ++i)
            skater.UpdateScript(33);
        EXPECT_STREQ(skater.GetCurrentAnimName(), "idle_ground__loop");
    }
}

// At speed the riding automats ollie on A too.
class RidingAutomatTest : public PadTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(RidingAutomatTest, JumpsOnA)
{
    const std::string level = std::to_string(GetParam());
    const std::string file = "PlayerSpeed0" + level + ".graphml", id = "PlayerSpeed0" + level + "_graphml";
    TestResourceRegistry registry;
    registry.Add("player_graphml", "player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
    registry.Add(id.c_str(), file.c_str(), packkit::SkaterFilesWriter::SpeedAutomat(GetParam()));
    ASSERT_TRUE(registry.Install());
    Skater& skater = Steer();
    skater.m_statJumpHeight = 90;
    skater.m_targetSpeed = 300.0f; // riding: not stopped
    skater.m_rayFraction[0] = 0.0f; // on the ground: the automat rides at once
    skater.LoadNamedAutomat(file.c_str());
    skater.UpdateScript(33);
    m_pad.Update(0);
    EXPECT_EQ(std::string(skater.GetCurrentAnimName()), "idle_ground_skate_speed_0" + level);
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_A));
    EXPECT_STREQ(skater.GetCurrentAnimName(), "ollie_jump_up") << "within the press, the jump's own clip";
}

INSTANTIATE_TEST_SUITE_P(Levels, RidingAutomatTest, ::testing::Values(1, 2));

// Off a ramp, a kerb or the funbox without a jump, every riding automat
// takes the skater into the air tucked, and lands him on giving knees.
class TakeOffTest : public PadTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TakeOffTest, LeavingTheGroundWithoutAJumpTucksAndLandingGives)
{
    const int level = GetParam();
    const std::string file = level == 0 ? "player.graphml" : "PlayerSpeed0" + std::to_string(level) + ".graphml";
    const std::string id = level == 0 ? "player_graphml" : "PlayerSpeed0" + std::to_string(level) + "_graphml";
    TestResourceRegistry registry;
    registry.Add("player_graphml", "player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
    if (level > 0)
        registry.Add(id.c_str(), file.c_str(), packkit::SkaterFilesWriter::SpeedAutomat(level));
    ASSERT_TRUE(registry.Install());
    Skater& skater = Steer();
    skater.m_targetSpeed = 300.0f; // riding: not stopped
    skater.m_rayFraction[0] = 0.0f;
    skater.LoadNamedAutomat(file.c_str());
    const auto update = [&] {
        skater.UpdateScript(33);
        m_pad.Update(0);
        return std::string(skater.GetCurrentAnimName());
    };
    EXPECT_EQ(update(), level == 0 ? "idle_ground__loop" : "idle_ground_skate_speed_0" + std::to_string(level));
    skater.m_rayFraction[0] = 1.0f; // nothing under the board
    skater.m_heightFromFloor = 10.0f;
    EXPECT_EQ(update(), level == 0 ? "idle_ground__loop" : "idle_ground_skate_speed_0" + std::to_string(level))
        << "a slip of the ray over a kerb";
    skater.m_heightFromFloor = 40.0f;
    EXPECT_EQ(update(), "ollie_max__loop");
    EXPECT_EQ(update(), "ollie_max__loop") << "flying on";
    skater.m_rayFraction[0] = 0.0f;
    EXPECT_EQ(update(), "ollie_jump_landing_to_idle_ground_medium");
}

INSTANTIATE_TEST_SUITE_P(BaseAndLevels, TakeOffTest, ::testing::Values(0, 1, 2));

} // namespace
} // namespace padtest
