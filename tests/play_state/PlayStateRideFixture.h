#pragma once
// Rides on the generated park with the game's own world and skater: the
// sample automats and levels beside the play state's files, the main menu
// entered and its free ride started, the play state stepped until ready.

#include "InGameMenuLayout.h"
#include "PlayStateFixture.h"

#include "Game/States/GSMainMenu.h"
#include "Game/World/WorldManager.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "os/Timer.h"

namespace playstate {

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
        // The device ticks the engine clock each frame, as the application's
        // run loop does: the skater's clips and the HUD's timed tricks move
        // on it.
        m_update = [] { engine::os::Timer::tick(); };
    }
    void TearDown() override
    {
        PlayStateTest::TearDown();
        WorldManager::DestroyInstance();
    }
    // The pause menu's "btn_quit", in movie pixels.
    static constexpr int kQuitX = ingamemenu_layout::kQuitButton.x + ingamemenu_layout::kQuitButton.width / 2;
    static constexpr int kQuitY = ingamemenu_layout::kQuitButton.y + ingamemenu_layout::kQuitButton.height / 2;

    // A finger on the HUD, in movie pixels: put down, moved, lifted.
    void down(int finger, int x, int y) { m_app.m_touchScreen->touchBegan(Point2D<short>(short(x), short(y)), finger); }
    void move(int finger, int x, int y) { m_app.m_touchScreen->touchMoved(Point2D<short>(short(x), short(y)), finger); }
    void up(int finger) { m_app.m_touchScreen->touchEnded(Point2D<short>(0, 0), finger); }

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

} // namespace playstate
