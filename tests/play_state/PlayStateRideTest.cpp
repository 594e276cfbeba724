// Two rides on the generated park with the game's own world and skater:
// the main menu starts a free ride, the park loads behind the loading
// screen, the skater rides with the HUD, the pause menu comes up when the
// game returns from the background and its "btn_quit" leads back to the
// main menu; the second ride's skater hears the stick again.

#include "InGameMenuLayout.h"
#include "PlayStateFixture.h"

#include "Game/States/GSMainMenu.h"
#include "Game/World/WorldManager.h"

namespace playstate {
namespace {

// The application's factory with the game's world in place of the fake.
class RideFactory : public apptest::RecordingFactory
{
public:
    using RecordingFactory::RecordingFactory;
    IWorldManager* GetWorld() override { return WorldManager::GetInstance(); }
    void DestroyWorld() override { WorldManager::DestroyInstance(); }
};

class PlayStateRide : public PlayStateTest
{
protected:
    void SetUp() override
    {
        m_extraFamilies = { WriteAutomatSamples, WriteWorldSamples, WriteWorldEffectSamples, WriteAnimatedObjectSamples,
                            WriteLevelSceneSamples };
        PlayStateTest::SetUp();
        m_app.SetManagerFactory(&m_rideFactory);
    }
    void TearDown() override
    {
        PlayStateTest::TearDown();
        WorldManager::DestroyInstance();
    }
    // The pause menu's "btn_quit", in movie pixels.
    static constexpr int kQuitX = ingamemenu_layout::kQuitButton.x + ingamemenu_layout::kQuitButton.width / 2;
    static constexpr int kQuitY = ingamemenu_layout::kQuitButton.y + ingamemenu_layout::kQuitButton.height / 2;

    // From a loaded main menu to a loaded free ride.
    GS3DStuff* ride()
    {
        auto* menu = new GSMainMenu();
        m_app.m_stateMachine->_switchState(menu);
        for (int i = 0; i < kMaxSteps && !menu->IsLoaded(); ++i)
            menu->update(m_app.m_stateMachine);
        EXPECT_TRUE(menu->IsLoaded());
        menu->OnFSCommand("startGame", "free_ride");
        menu->update(m_app.m_stateMachine);
        GS3DStuff* play = GS3DStuff::m_GS3DStuff;
        EXPECT_EQ(m_app.m_stateMachine->getTop(), play);
        for (int i = 0; play && i < kMaxSteps && !play->IsReady(); ++i)
            play->update(m_app.m_stateMachine);
        return play;
    }

    apptest::Log m_rideLog;
    RideFactory m_rideFactory{ m_rideLog };
};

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
