/*
 * Drives one application object through start-up, frames, pausing and shutdown on a faked clock,
 * and checks what it did through call logs and counters. A frame first works out how many fixed
 * steps of 33 ms are due, makes at most one pass over the registered updatables, and then draws.
 * The application keeps raw pointers to updatables, so each test that registers a local object
 * takes it out again before the object dies. Managers exist only between start-up and quitting,
 * and both orders are compared as complete logs.
 */
#include "support/ApplicationTestSupport.h"
#include "support/CapturedLog.h"

#include "Core/IUpdatable.h"
#include "EventManager/EventManager.h"
#include "Game/Cheats/CheatManager.h"
#include "Game/Menus/HudMenu.h"
#include "Game/World/VLReplayObserver.h"
#include "Game/World/VLServerConfigObserver.h"
#include "IO/Accelerometer/AccelerometerIPhone.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "EngineDevice.h"
#include "Game/Challenge/Challenge.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Replay/ReplayManager.h"
#include "IO/Audio/SoundManager.h"
#include "StateMachine/StateMachine.h"
#include "support/FakeReplayable.h"
#include "menufx/RenderFX.h"
#include "os/Timer.h"
#include "video/IVideoDriver.h"

#include <algorithm>

namespace apptest {
namespace {

using engine::os::Timer;

// Counts update passes and keeps the last step length, which tells a single pass apart from one
// pass per due step.
class CountingUpdatable : public IUpdatable
{
public:
    void update(double dt) override
    {
        ++m_updates;
        m_lastDt = dt;
    }

    int m_updates = 0;
    double m_lastDt = 0.0;
};

// Counts the pauses that reach the challenge and reports itself as unfinished throughout.
class RecordingChallenge : public Challenge
{
public:
    void Pause() override { ++m_pauses; }
    bool IsCompleted() const override { return false; }
    int m_pauses = 0;
};

TEST_F(ApplicationTest, StartUpCreatesTheManagersInOrderAndEntersTheFirstState)
{
    start();
    EXPECT_EQ(m_log,
              (Log{ "create FileSystem", "create TouchScreen", "create Accelerometer", "create MoviePlayer",
                    "create StringMgr", "create ControlManager", "create EventManager", "create EventRegister",
                    "create StateMachine", "create DataReloader", "create PyConstants", "create PyArrays",
                    "create CheatManager", "create ReplayManager", "create Trophy", "create Inventory",
                    "create ServerConfigObserver", "create ReplayObserver", "create MenuFX" }));
    ASSERT_EQ(m_app.GetDrawables().size(), 1u);
    EXPECT_EQ(m_app.GetDrawables()[0], m_app.m_stateMachine);
    EXPECT_FALSE(m_app.m_stateMachine->isEmpty());
    EXPECT_TRUE(m_app.m_controlManager->IsEnabled());
    EXPECT_EQ(m_device->getEventReceiver(), &m_app);
    EXPECT_TRUE(s_driver->getOption(0x80));
    EXPECT_TRUE(s_driver->getOption(0x10));
    EXPECT_TRUE(RenderFX::IsInitialized());
    EXPECT_NE(RenderFX::GetDefaultContext(), nullptr);
    EXPECT_FLOAT_EQ(Application::getDT(false), 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(Application::getAverageDT(), 1.0f / 30.0f);
}

TEST_F(ApplicationTest, UpdateOrderFollowsStartUp)
{
    start();
    // The update order differs from the creation order in the log, so it is checked by itself. It
    // matters within a frame: input devices come first, so the state machine and the managers
    // after it see the current input.
    const std::vector<IUpdatable*> expected = { m_app.m_touchScreen,          m_app.m_accelerometer,
                                                m_app.m_eventManager,         m_app.m_stateMachine,
                                                m_app.m_soundManager,         m_app.m_cheatManager,
                                                m_app.m_serverConfigObserver, m_app.m_replayObserver };
    EXPECT_EQ(m_app.GetUpdatables(), expected);
}

TEST_F(ApplicationTest, QuitDestroysTheWorldFirstThenTheManagersInReverseOrder)
{
    start();
    // Drops the start-up entries so that the comparison covers the shutdown alone.
    m_log.clear();
    m_app.Quit();
    m_quit = true;
    EXPECT_EQ(m_log,
              (Log{ "destroy World", "destroy MenuFX", "destroy ReplayObserver", "destroy ServerConfigObserver",
                    "destroy Trophy", "destroy ReplayManager", "destroy CheatManager", "destroy PyArrays",
                    "destroy PyConstants", "destroy StateMachine", "destroy EventManager", "destroy ControlManager",
                    "destroy Accelerometer", "destroy TouchScreen", "destroy FileSystem" }));
    EXPECT_EQ(m_app.m_eventManager, nullptr);
    EXPECT_EQ(m_app.m_stateMachine, nullptr);
    EXPECT_TRUE(m_app.GetUpdatables().empty());
    EXPECT_FALSE(RenderFX::IsInitialized());
    EXPECT_EQ(engine::EngineDevice::getLiveDeviceCount(), 0);
}

TEST_F(ApplicationTest, EveryUpdatableStepsOnceWithTheFixedStepHoweverManyAreDue)
{
    start(1000);
    CountingUpdatable counter;
    m_app.RegisterForUpdate(&counter);
    frameAt(1200); // six steps of real time: capped at four, one pass
    // 200 ms hold six whole steps of 33 ms, and the count stops at 4. The updatables still run
    // once and are told 33 ms, whereas getDT(true) reports the whole 0.2 seconds; note the
    // different units.
    EXPECT_EQ(Application::m_numUpdatesNeeded, 4);
    EXPECT_EQ(counter.m_updates, 1);
    EXPECT_DOUBLE_EQ(counter.m_lastDt, 33.0);
    EXPECT_EQ(m_factory.m_stateLog, (Log{ "state.update", "state.draw", "state.Draw2D" }));
    EXPECT_FLOAT_EQ(Application::getDT(true), 0.2f);
    // The application holds a plain pointer to this local object, which would dangle once the test
    // returns.
    m_app.UnRegisterForUpdate(&counter);
}

TEST_F(ApplicationTest, SlowMotionFramesWithoutADueStepOnlyDraw)
{
    start(1000);
    m_app.SetSlowMotion(0.5f);
    EXPECT_FLOAT_EQ(Timer::getSpeed(), 0.5f);
    const long stepsBefore = m_app.GetStepsRun();
    // At half speed a step of 33 ms takes 66 ms of real time. The 40 ms since the start are too
    // few, so the frame draws without updating; at 1080 the 80 ms contain one step. The last time
    // then stands at 1066, a whole stretched step after 1000, and not at the frame's own time.
    frameAt(1040);
    EXPECT_EQ(Application::m_numUpdatesNeeded, 0);
    EXPECT_EQ(m_factory.m_stateLog, (Log{ "state.draw", "state.Draw2D" }));
    frameAt(1080);
    EXPECT_EQ(Application::m_numUpdatesNeeded, 1);
    EXPECT_EQ(m_app.GetStepsRun() - stepsBefore, 1) << "scripted taps count the steps run";
    EXPECT_EQ(m_app.GetFrameCounter().GetLastTime(), 1066u);
    testsupport::CaptureLog();
    // A refused factor must leave the previous one in force, so the 0.5 is still there afterwards.
    m_app.SetSlowMotion(-1.0f);
    EXPECT_EQ("ERROR: slow-motion factor -1.000000 refused\n", testsupport::CapturedLog());
    EXPECT_FLOAT_EQ(m_app.m_slowMotion, 0.5f);
}

TEST_F(ApplicationTest, AtSixtyFramesASecondOnlyFramesWithAStepDueUpdate)
{
    // Reads the touch screen in each pass, as the menus and the HUD do.
    class TouchReader : public IUpdatable
    {
    public:
        // Records one entry for each pass, so the vector shows both how many passes ran and what
        // each of them saw.
        void update(double) override
        {
            const engine::core::rect<float> screen(0, 0, 480, 320);
            m_down.push_back(Application::GetInstance().m_touchScreen->isRegionPressed(screen));
        }
        std::vector<bool> m_down;
    } reader;
    start(1000); // 10 ms into a step
    m_app.RegisterForUpdate(&reader);
    const long stepsBefore = m_app.GetStepsRun();
    frameAt(1017);
    EXPECT_EQ(Application::m_numUpdatesNeeded, 0);
    EXPECT_EQ(m_factory.m_stateLog, (Log{ "state.draw", "state.Draw2D" }));
    frameAt(1034);
    EXPECT_EQ(Application::m_numUpdatesNeeded, 1);
    // The previous frame at 1017 made no pass, so the time runs from 1000 to 1034. Measuring from
    // the last frame would give 0.017 and lose half of the elapsed time.
    EXPECT_FLOAT_EQ(Application::getDT(true), 0.034f) << "the time since the last pass";
    // A tap that begins and ends between two frames without a step.
    m_app.m_touchScreen->touchBegan(100, 100, 0.0, 1, 0, 0, 1);
    m_app.m_touchScreen->touchEnded(100, 100, 0.0, 1, 0, 0, 1);
    frameAt(1050);
    frameAt(1067);
    frameAt(1084);
    frameAt(1100);
    EXPECT_EQ(m_app.GetStepsRun() - stepsBefore, 3);
    EXPECT_EQ(reader.m_down, (std::vector<bool>{ false, true, false }));
    m_app.UnRegisterForUpdate(&reader);
}

TEST_F(ApplicationTest, FrameDrawsTheScenePassThenTheFullScreen2DPass)
{
    start();
    frameAt(1033);
    const Log expected = { "setClearColor 255,0,0,0",
                           "clearBuffers 3",
                           "beginScene",
                           "setViewPort 0,0-320,480",
                           "setScissor 0,0-320,480",
                           "beginScene2D",
                           "endScene2D",
                           "endScene",
                           "swapBuffers 0" };
    Log frame;
    // Keeps the driver calls whose name, the text before the first space, begins like an expected
    // one. A setViewPort with other numbers is thus kept and fails the comparison, while calls of
    // unrelated kinds are ignored.
    for (const std::string& call : s_driver->calls) {
        if (std::any_of(expected.begin(), expected.end(),
                        [&](const std::string& e) { return call.rfind(e.substr(0, e.find(' ')), 0) == 0; }))
            frame.push_back(call);
    }
    EXPECT_EQ(frame, expected);
}

TEST_F(ApplicationTest, UpdatablesMayRegisterAndUnregisterDuringTheWalk)
{
    start(1000);
    CountingUpdatable added;
    // Lives on the heap because the meddler deletes it in the middle of a pass. The meddler is
    // registered first, so the walk has yet to reach the deleted entry and must not touch its
    // memory.
    CountingUpdatable* doomed = new CountingUpdatable();
    class Meddler : public IUpdatable
    {
    public:
        void update(double) override
        {
            Application& app = Application::GetInstance();
            if (m_doomed) {
                app.UnRegisterForUpdate(m_doomed);
                delete m_doomed;
                m_doomed = nullptr;
                app.RegisterForUpdate(m_added);
            }
        }
        CountingUpdatable* m_doomed = nullptr;
        CountingUpdatable* m_added = nullptr;
    } meddler;
    meddler.m_doomed = doomed;
    meddler.m_added = &added;
    m_app.RegisterForUpdate(&meddler);
    m_app.RegisterForUpdate(doomed);
    frameAt(1033); // the deleted one is skipped, the added one waits
    EXPECT_EQ(added.m_updates, 0);
    frameAt(1066);
    EXPECT_EQ(added.m_updates, 1);

    CountingUpdatable twice;
    m_app.RegisterForUpdate(&twice);
    // Registering twice is allowed and gives two updates per pass, while a null is ignored. A
    // single removal takes out both entries, which is why the count stays at 2 after the next
    // frame.
    m_app.RegisterForUpdate(&twice);
    m_app.RegisterForUpdate(nullptr);
    frameAt(1099);
    EXPECT_EQ(twice.m_updates, 2);
    m_app.UnRegisterForUpdate(&twice);
    m_app.UnRegisterForUpdate(nullptr);
    frameAt(1132);
    EXPECT_EQ(twice.m_updates, 2);
    m_app.UnRegisterForUpdate(&meddler);
    m_app.UnRegisterForUpdate(&added);
}

TEST_F(ApplicationTest, PauseStopsTheClockAndDrawsTwoMoreFrames)
{
    start(1000);
    m_app.m_inGame = true;
    RecordingChallenge challenge;
    m_factory.m_skater.m_challenge = &challenge;
    m_factory.m_world.m_skater = &m_factory.m_skater;
    testsupport::FakeReplayable participant(16, false);
    m_app.m_replayManager->Register(&participant);
    m_app.m_replayManager->SwitchState(ReplayManager::STATE_RECORDING);

    m_app.Pause();
    m_app.Pause(); // ignored: it would save the stopped clock's speed
    EXPECT_FLOAT_EQ(Timer::getSpeed(), 0.0f);
    EXPECT_TRUE(m_app.m_pausedInGame);
    EXPECT_EQ(m_factory.m_world.m_pauses, 1);
    EXPECT_EQ(challenge.m_pauses, 1);
    EXPECT_EQ(m_app.m_replayManager->GetState(), ReplayManager::STATE_PAUSED);
    EXPECT_TRUE(SoundManager::s_bAudioInterrupted);
    // A reference to the live list, so the check after resuming sees the sound manager added back
    // without fetching the list again.
    const auto& order = m_app.GetUpdatables();
    EXPECT_EQ(std::count(order.begin(), order.end(), m_app.m_soundManager), 0);

    // Three frames follow the pause but only two are drawn, and none of them updates the state.
    for (engine::u32 now : { 1033u, 1066u, 1099u })
        frameAt(now);
    EXPECT_EQ(m_factory.m_stateLog, (Log{ "state.draw", "state.Draw2D", "state.draw", "state.Draw2D" }));

    m_app.Resume();
    EXPECT_FLOAT_EQ(Timer::getSpeed(), 1.0f);
    EXPECT_EQ(m_factory.m_world.m_resumes, 1);
    EXPECT_EQ(m_app.m_replayManager->GetState(), ReplayManager::STATE_RECORDING);
    // Recording ends and the participant is taken out before it goes out of scope, as the replay
    // manager would otherwise still know a dead object.
    m_app.m_replayManager->SwitchState(ReplayManager::STATE_STOPPED);
    m_app.m_replayManager->Unregister(&participant);
    EXPECT_FALSE(SoundManager::s_bAudioInterrupted);
    // The sound manager rejoins at the end of the update order.
    EXPECT_EQ(order.back(), static_cast<IUpdatable*>(m_app.m_soundManager));
    // In play with nothing holding the game, sounds wait for the pause menu.
    EXPECT_TRUE(m_app.m_soundManager->AreSoundsPaused());

    m_app.Resume(); // ignored without a pause
    EXPECT_EQ(m_factory.m_world.m_resumes, 1);
}

TEST_F(ApplicationTest, ResumeRestoresSoundsUnlessPlayWaitsForThePauseMenu)
{
    // One row holds the flags in force when the game resumes; resumed says whether sounds play
    // afterwards.
    struct Case
    {
        const char* name;
        bool inGame;
        bool overlay;
        bool hudPaused;
        bool hudMenuShown;
        bool skaterBlocked;
        bool resumed;
    };
    // Outside play sounds come back unless the overlay is open. In play they stay paused unless
    // something already holds the game: the HUD pause, an open HUD menu or a blocked skater. Each
    // of these is tried alone, so any one of them must be enough.
    const Case cases[] = {
        { "menus", false, false, false, false, false, true },
        { "overlay open", false, true, false, false, false, false },
        { "in play", true, false, false, false, false, false },
        { "in play, HUD paused", true, false, true, false, false, true },
        { "in play, HUD menu open", true, false, false, true, false, true },
        { "in play, skater held", true, false, false, false, true, true },
    };
    HudMenu hud;
    start(1000);
    m_factory.m_world.m_skater = &m_factory.m_skater;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.m_inGame = c.inGame;
        m_app.m_hudPaused = c.hudPaused;
        hud.m_menuShown = c.hudMenuShown;
        m_factory.m_skater.m_blocked = c.skaterBlocked;
        m_app.Pause();
        // Set directly, and after Pause, because SetOrvixState pauses and resumes sounds by itself
        // and would blur what Resume decides.
        m_app.m_orvixActive = c.overlay;
        m_app.Resume();
        EXPECT_EQ(!m_app.m_soundManager->AreSoundsPaused(), c.resumed);
        // Puts the overlay flag and the sounds back, since the cases share one application and a
        // paused sound manager would carry over into the next row.
        m_app.m_orvixActive = false;
        m_app.m_soundManager->ResumeAllSounds(-1);
    }
}

// The click that keeps playing is the sound engine's test.
TEST_F(ApplicationTest, OverlayPausesSounds)
{
    start();
    m_app.SetOrvixState(true);
    EXPECT_TRUE(m_app.GetOrvixState());
    EXPECT_TRUE(m_app.m_soundManager->AreSoundsPaused());
    m_app.SetOrvixState(false);
    EXPECT_FALSE(m_app.m_soundManager->AreSoundsPaused());
}

TEST_F(ApplicationTest, StartWithoutADeviceFails)
{
    testsupport::CaptureLog();
    // A null device is refused before anything is set up. The second call then brings a real
    // device but still lacks the platform objects that the failed start never provided, so it
    // fails with its own message and creates no managers.
    EXPECT_FALSE(m_app.InitIPhone(nullptr, 0.0f, 0.0f, 480.0f, 320.0f));
    EXPECT_EQ("ERROR: the application has no engine device\n", testsupport::CapturedLog());
    testsupport::CaptureLog();
    EXPECT_FALSE(m_app.Init(m_device));
    EXPECT_EQ("ERROR: the application starts without its device or platform objects\n", testsupport::CapturedLog());
    EXPECT_EQ(m_app.m_eventManager, nullptr);
}

} // namespace
} // namespace apptest
