// Two rides on the generated park with the game's own world and skater:
// the main menu starts a free ride, the park loads behind the loading
// screen, the skater rides with the HUD, the pause menu comes up when the
// game returns from the background and its "btn_quit" leads back to the
// main menu; the second ride's skater hears the stick again.

#include "PlayStateRideFixture.h"

namespace playstate {
namespace {

TEST_F(PlayStateRide, TwoFreeRidesOnTheSamplePark)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GS3DStuff* play = ride();
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(play->IsReady());
        EXPECT_EQ(World::GetInstance().m_gameMode, World::MODE_FREE_RIDE);
        ASSERT_NE(dynamic_cast<Skater*>(WorldManager::GetInstance()->GetSkater()), nullptr);
        EXPECT_EQ(play->GetShownMenu(), HudMenu::m_hudMenu);
        EXPECT_GT(m_app.m_eventManager->getReceiverCount(EV_STICK_MOVE), 0) << "the pad hears the stick";
        advance(10);
        EXPECT_FALSE(play->IsMenuShown());

        m_app.Pause();
        m_app.Resume();
        advance(2);
        ASSERT_TRUE(play->IsMenuShown()) << "back from the background on the pause menu";
        EXPECT_EQ(play->GetShownMenu(), play->GetInGameMenu());

        tap(kQuitX, kQuitY);
        advance(2);
        EXPECT_NE(dynamic_cast<GSMainMenu*>(m_app.m_stateMachine->getTop()), nullptr);
        EXPECT_EQ(GS3DStuff::m_GS3DStuff, nullptr);
        EXPECT_FALSE(m_app.m_inGameMenuShown) << "the pause menu went with the game";
    }
}

} // namespace
} // namespace playstate
