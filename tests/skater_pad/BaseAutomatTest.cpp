// The skater's base automat, as the sample data ships it, driven by the pad.

#include "PadFixture.h"

#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "support/TestResourceRegistry.h"

namespace padtest {
namespace {

// Each state plays its clip, which tells where the automat is.
TEST_F(PadTest, TheBaseAutomatPushesWhileUpIsPressedAndJumpsOnA)
{
    TestResourceRegistry registry;
    registry.Add("player_graphml", "player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
    ASSERT_TRUE(registry.Install());
    Skater& skater = Steer();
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

// At speed the riding automats ollie on A too.
class RidingAutomatTest : public PadTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(RidingAutomatTest, JumpsOnA)
{
    const std::string level = std::to_string(GetParam());
    const std::string file = "PlayerSpeed0" + level + ".graphml", id = "PlayerSpeed0" + level + "_graphml";
    TestResourceRegistry registry;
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

} // namespace
} // namespace padtest
