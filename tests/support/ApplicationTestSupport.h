#pragma once
// A started application over recording parts: a device whose driver records
// the frame's calls, a factory whose objects record their creation and
// destruction in one log, a fake world, a first state that records its
// calls, an injected real-time clock and a scratch bundle and Documents
// folder. The bundle's pack holds the files the application reads as it
// starts (empty ones where the case writes none).

#include "Core/Application.h"
#include "Core/ManagerFactory.h"
#include "support/FakeSkater.h"
#include "support/FakeWorld.h"
#include "SEngineCreationParameters.h"
#include "support/RecordingVideoDriver.h"
#include "support/ScratchFolder.h"
#include "StateMachine/StateBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
class EngineDevice;
}

namespace apptest {

using Log = std::vector<std::string>;

// A driver that also records the clear colour and the swap.
class FrameRecordingDriver : public testsupport::RecordingVideoDriver
{
public:
    using RecordingVideoDriver::RecordingVideoDriver;

    void setClearColor(const engine::video::SColor& color) override;
    bool swapBuffers(engine::s32 clearFlags) override;
};

// Records "state.<operation>" in the log it is given.
class RecordingState : public StateBase
{
public:
    explicit RecordingState(Log& log) : m_log(log) { }

    void ctor(const StateMachine*) override { m_log.push_back("state.ctor"); }
    void update(StateMachine*) override { m_log.push_back("state.update"); }
    void draw(const StateMachine*) override { m_log.push_back("state.draw"); }
    void Draw2D(const StateMachine*) override { m_log.push_back("state.Draw2D"); }

private:
    Log& m_log;
};

// Makes the real objects, recording "create <name>" for each and, for those
// deleted through a virtual destructor, "destroy <name>".
class RecordingFactory : public ManagerFactory
{
public:
    explicit RecordingFactory(Log& log) : m_log(log) { }

    FileSystemIPhone* CreateFileSystem() override;
    TouchScreenIPhone* CreateTouchScreen(float left, float top, float right, float bottom) override;
    AccelerometerIPhone* CreateAccelerometer() override;
    MediaPlayerIPhone* CreateMoviePlayer(platform::RunLoop* loop) override;
    StringMgr* CreateStringMgr() override;
    CControlManager* CreateControlManager() override;
    EventManager* CreateEventManager() override;
    EventRegister* CreateEventRegister() override;
    StateMachine* CreateStateMachine() override;
    DataReloaderManager* CreateDataReloader() override;
    PyDataConstants* CreatePyConstants(FileSystemBase& fileSystem, DataReloaderManager& reloader) override;
    PyDataArrays* CreatePyArrays() override;
    CheatManager* CreateCheatManager() override;
    ReplayManager* CreateReplayManager() override;
    Trophy* CreateTrophy() override;
    SkateInventoryConfiguration* CreateInventory() override;
    VLServerConfigObserver* CreateServerConfigObserver() override;
    VLReplayObserver* CreateReplayObserver(ReplayManager* replayManager) override;
    VLRenderFX* CreateMenuFX() override;
    StateBase* CreateFirstState() override;
    IWorldManager* GetWorld() override { return &m_world; }
    void DestroyWorld() override;

    FakeWorld m_world;
    FakeSkater m_skater;
    Log m_stateLog;

private:
    void created(const char* name) { m_log.push_back(std::string("create ") + name); }

    Log& m_log;
};

// Writes into the pack folder `pack` (ending in '/') each file the
// application reads as it starts that the folder lacks: constant tables of
// no class, an inventory of no character or board part, a soundtrack of no
// track and a registry of no resource. So the application starts on the
// same empty data as without them, and what a case pins stays.
void WriteMissingStartFiles(const std::string& pack);

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application at real time `now`, first writing the start
    // files the pack lacks.
    void start(engine::u32 now = 1000);
    // One frame at real time `now`.
    void frameAt(engine::u32 now);

    // What the application's device draws with: null for the recording
    // driver s_driver, else the driver this makes (and s_driver stays null).
    using DriverCreator = engine::video::IVideoDriver* (*)(const engine::SEngineCreationParameters& params,
                                                           engine::io::IFileSystem* fileSystem);
    static DriverCreator s_driverCreator;
    // The OpenGL ES driver over the context current at creation, its
    // extensions fetched through the platform's loader: the creator of tests
    // that draw on Mesa.
    static engine::video::IVideoDriver* MesaDriver(const engine::SEngineCreationParameters& params,
                                                   engine::io::IFileSystem* fileSystem);

    static engine::u32 s_now;
    static FrameRecordingDriver* s_driver;

    testsupport::ScratchFolder m_folder;
    Log m_log;
    RecordingFactory m_factory{ m_log };
    Application& m_app = Application::GetInstance();
    engine::EngineDevice* m_device = nullptr;
    bool m_started = false;
    bool m_quit = false;
};

} // namespace apptest
