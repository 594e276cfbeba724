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

} // namespace
} // namespace padtest
