/*
 * Runs the application inside a test, with a scratch folder as its bundle, a clock set by the case
 * and a factory that notes which managers are made and destroyed. SetUp prepares the folders, the
 * clock, the driver creator and the device; start then writes the files still missing and
 * initialises the application, and frameAt runs single updates at a given time. TearDown quits or
 * drops the device and puts the shared singleton back. The clock and driver pointer are static, as
 * the hooks that use them are plain functions without access to the fixture.
 */
#include "support/ApplicationTestSupport.h"

#include "CEngineDeviceIPhoneOS.h"
#include "CreateDevice.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/PyData/PyDataArrays.h"
#include "Data/PyData/PyDataConstants.h"
#include "DataReloader/DataReloaderManager.h"
#include "EventManager/EventManager.h"
#include "EventManager/EventRegister.h"
#include "Game/Cheats/CheatManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Trophy/Trophy.h"
#include "Game/World/VLReplayObserver.h"
#include "Game/World/VLServerConfigObserver.h"
#include "IO/Accelerometer/AccelerometerIPhone.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "MediaPlayer/MediaPlayerIPhone.h"
#include "StateMachine/StateMachine.h"
#include "Text/StringMgr.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/MusicArray.h"
#include "os/Timer.h"
#include "packkit/ConstantTableWriter.h"
#include "packkit/GmapWriter.h"
#include "packkit/MusicLibraryWriter.h"
#include "packkit/RegistryWriter.h"
#include "platform/window/GlExtensions.h"
#include "video/COpenGLESDriver.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

namespace apptest {

namespace {

// T with a record of its destruction; T must have a virtual destructor.
template <class T>
class Recorded : public T
{
public:
    // The arguments are forwarded unchanged, so a reference parameter of T still binds to the
    // caller's object.
    template <class... Args>
    Recorded(Log& log, const char* name, Args&&... args) : T(std::forward<Args>(args)...), m_log(log), m_name(name)
    {
    }
    // A derived destructor runs before its base's, so the line is written before T starts to tear
    // itself down, and ahead of anything T destroys in turn.
    ~Recorded() override { m_log.push_back(std::string("destroy ") + m_name); }

private:
    // Held by reference: the log must outlive every recorded object.
    Log& m_log;
    // Only the pointer is kept, so the name must be a string literal or live as long as the
    // object.
    const char* m_name;
};

// The application-wide state the cases set, as a fresh process has it: the
// singleton outlives them (a pause in play leaves the game marked paused,
// which silences the next case's soundtrack).
void ResetSharedState(Application& app)
{
    // The application is a singleton, so a field a case changes and this function does not reset
    // would leak into the next case.
    app.m_inGame = app.m_pausedInGame = app.m_hudPaused = app.m_orvixActive = false;
    app.m_language = 0;
    app.m_invertY = 1;
    app.m_leftHanded = false;
    app.m_orientationStyle = Application::ORIENTATION_AUTO;
    app.m_unlockedTrophies.clear();
    std::fill(std::begin(app.m_trophyUnlocked), std::end(app.m_trophyUnlocked), 0);
    std::fill(std::begin(app.m_challengeValues), std::end(app.m_challengeValues), Application::ChallengeValue());
}

} // namespace

// A file that is already there is kept, so a case can put its own version in the folder before
// start. The folder must end in a slash, because the names are appended to it directly.
void WriteMissingStartFiles(const std::string& pack)
{
    // Generic because the writers are unrelated types that share only writeFile. A failed write is
    // reported and the remaining files are still written.
    const auto writeMissing = [&pack](const char* name, const auto& writer) {
        const std::string path = pack + name;
        if (!std::filesystem::exists(path)) {
            EXPECT_TRUE(writer.writeFile(path)) << path;
        }
    };
    for (const char* table : { "system_pycst.bin", "Gameplay_pycst.bin", "metatypes_pycst.bin" })
        writeMissing(table, packkit::ConstantTableWriter());
    for (const char* descriptor :
         { "SkateboardDeckLibrary.gmap", "SkateboardTruckLibrary.gmap", "SkateboardWheelLibrary.gmap",
           "SkateboardDeckPerformanceProfile.gmap", "SkateboardTruckPerformanceProfile.gmap",
           "SkateboardWheelPerformanceProfile.gmap", "SkaterInventory.gmap" })
        writeMissing(descriptor, packkit::GmapWriter());
    // These two names come from the classes that own them, so the files follow if the constants
    // change.
    writeMissing(MusicArray::kFileName, packkit::MusicLibraryWriter());
    writeMissing(FileManager::REGISTRY_FILE, packkit::RegistryWriter());
}

void FrameRecordingDriver::setClearColor(const engine::video::SColor& color)
{
    // Logged as alpha, red, green, blue, so opaque black reads 255,0,0,0. The call is then passed
    // on to the base driver.
    calls.push_back("setClearColor " + std::to_string(color.getAlpha()) + "," + std::to_string(color.getRed()) + "," +
                    std::to_string(color.getGreen()) + "," + std::to_string(color.getBlue()));
    RecordingVideoDriver::setClearColor(color);
}

bool FrameRecordingDriver::swapBuffers(engine::s32 clearFlags)
{
    // Unlike setClearColor this does not call the base: the swap is only noted and reported as
    // successful.
    calls.push_back("swapBuffers " + std::to_string(clearFlags));
    return true;
}

FileSystemIPhone* RecordingFactory::CreateFileSystem()
{
    // In the factory's methods created() comes before the construction, so a manager is noted
    // ahead of whatever its constructor does.
    created("FileSystem");
    return new Recorded<FileSystemIPhone>(m_log, "FileSystem");
}

TouchScreenIPhone* RecordingFactory::CreateTouchScreen(float left, float top, float right, float bottom)
{
    created("TouchScreen");
    return new Recorded<TouchScreenIPhone>(m_log, "TouchScreen", left, top, right, bottom);
}

AccelerometerIPhone* RecordingFactory::CreateAccelerometer()
{
    created("Accelerometer");
    return new Recorded<AccelerometerIPhone>(m_log, "Accelerometer");
}

MediaPlayerIPhone* RecordingFactory::CreateMoviePlayer(platform::RunLoop* loop)
{
    created("MoviePlayer");
    // Built by the base factory without the Recorded wrapper, so its destruction adds no line to
    // m_log. The string manager, event register, data reloader and inventory are handled the same
    // way.
    return ManagerFactory::CreateMoviePlayer(loop);
}

StringMgr* RecordingFactory::CreateStringMgr()
{
    created("StringMgr");
    return ManagerFactory::CreateStringMgr();
}

CControlManager* RecordingFactory::CreateControlManager()
{
    created("ControlManager");
    return new Recorded<CControlManager>(m_log, "ControlManager");
}

EventManager* RecordingFactory::CreateEventManager()
{
    created("EventManager");
    return new Recorded<EventManager>(m_log, "EventManager");
}

EventRegister* RecordingFactory::CreateEventRegister()
{
    created("EventRegister");
    return ManagerFactory::CreateEventRegister();
}

StateMachine* RecordingFactory::CreateStateMachine()
{
    created("StateMachine");
    return new Recorded<StateMachine>(m_log, "StateMachine");
}

DataReloaderManager* RecordingFactory::CreateDataReloader()
{
    created("DataReloader");
    return ManagerFactory::CreateDataReloader();
}

PyDataConstants* RecordingFactory::CreatePyConstants(FileSystemBase& fileSystem, DataReloaderManager& reloader)
{
    created("PyConstants");
    // Both references reach the PyDataConstants constructor as they are, so it works with the
    // caller's file system and reloader.
    return new Recorded<PyDataConstants>(m_log, "PyConstants", fileSystem, reloader);
}

PyDataArrays* RecordingFactory::CreatePyArrays()
{
    created("PyArrays");
    return new Recorded<PyDataArrays>(m_log, "PyArrays");
}

CheatManager* RecordingFactory::CreateCheatManager()
{
    created("CheatManager");
    return new Recorded<CheatManager>(m_log, "CheatManager");
}

ReplayManager* RecordingFactory::CreateReplayManager()
{
    created("ReplayManager");
    return new Recorded<ReplayManager>(m_log, "ReplayManager");
}

Trophy* RecordingFactory::CreateTrophy()
{
    created("Trophy");
    return new Recorded<Trophy>(m_log, "Trophy");
}

SkateInventoryConfiguration* RecordingFactory::CreateInventory()
{
    created("Inventory");
    return ManagerFactory::CreateInventory();
}

VLServerConfigObserver* RecordingFactory::CreateServerConfigObserver()
{
    created("ServerConfigObserver");
    return new Recorded<VLServerConfigObserver>(m_log, "ServerConfigObserver");
}

VLReplayObserver* RecordingFactory::CreateReplayObserver(ReplayManager* replayManager)
{
    created("ReplayObserver");
    return new Recorded<VLReplayObserver>(m_log, "ReplayObserver", replayManager);
}

VLRenderFX* RecordingFactory::CreateMenuFX()
{
    created("MenuFX");
    return new Recorded<VLRenderFX>(m_log, "MenuFX");
}

StateBase* RecordingFactory::CreateFirstState()
{
    // The application starts in a recording state instead of its usual first one. Its calls go to
    // m_stateLog, separate from the managers' log, and no creation is noted here.
    return new RecordingState(m_stateLog);
}

void RecordingFactory::DestroyWorld()
{
    // Only notes the request; nothing is destroyed and the base method is not called.
    m_log.push_back("destroy World");
}

engine::u32 ApplicationTest::s_now = 0;
FrameRecordingDriver* ApplicationTest::s_driver = nullptr;
// While this is null the fixture makes a FrameRecordingDriver. A case that wants another driver
// must set it before SetUp creates the device.
ApplicationTest::DriverCreator ApplicationTest::s_driverCreator = nullptr;

engine::video::IVideoDriver* ApplicationTest::MesaDriver(const engine::SEngineCreationParameters& params,
                                                         engine::io::IFileSystem* fileSystem)
{
    // The parameters arrive as const, so a copy takes the GL loader.
    engine::SEngineCreationParameters gl = params;
    gl.GLLoader = platform::GlExtensions::loader();
    return engine::video::createOpenGLES1Driver(gl, fileSystem, nullptr);
}

void ApplicationTest::SetUp()
{
    const std::string bundle = m_folder.path();
    // The assert leaves SetUp at once on failure, so the steps below can count on the folder.
    ASSERT_EQ(mkdir((bundle + "_packMac").c_str(), 0755), 0);
    FileSystemIPhone::setBundlePath(bundle.c_str());
    FileSystemIPhone::setDocumentsPath((bundle + "Documents/").c_str());
    // Needs the Documents path set just above.
    ASSERT_TRUE(FileSystemIPhone::makeDocumentsFolder());

    // The lambda reads s_now at each call, so changing that variable is all it takes to move the
    // engine's time.
    engine::os::Timer::setRealTimeSource([] { return s_now; });
    // Installed before createDevice, so that the device gets its driver from here.
    engine::CEngineDeviceIPhoneOS::setGLDriverCreator(
        [](const engine::SEngineCreationParameters& params, engine::io::IFileSystem* fileSystem,
           engine::CEngineDeviceIPhoneOS*) -> engine::video::IVideoDriver* {
            // Cleared first, so that s_driver stays null when the case's own creator supplies the
            // driver; start checks for that.
            s_driver = nullptr;
            if (s_driverCreator)
                return s_driverCreator(params, fileSystem);
            s_driver = new FrameRecordingDriver(fileSystem, params.WindowSize);
            return s_driver;
        });
    m_device = engine::createDevice(engine::video::EDT_OGLES1);
    ASSERT_NE(m_device, nullptr);
    // Set before InitIPhone, so that the managers made at start come from the recording factory.
    m_app.SetManagerFactory(&m_factory);
}

void ApplicationTest::TearDown()
{
    // A device the application never received is dropped here. Once start has run, Quit does the
    // cleaning up, unless the case has already quit.
    if (!m_started && m_device)
        m_device->drop();
    else if (!m_quit)
        m_app.Quit();
    // The factory belongs to the fixture and the application outlives it, so the pointer must not
    // stay behind. This comes after Quit, which still runs with the factory in place.
    m_app.SetManagerFactory(nullptr);
    m_app.SetSlowMotion(1.0f);
    // After Quit, so that nothing the shutdown changes in these fields reaches the next case.
    ResetSharedState(m_app);
    engine::CEngineDeviceIPhoneOS::setGLDriverCreator(nullptr);
    engine::os::Timer::setRealTimeSource(nullptr);
}

void ApplicationTest::start(engine::u32 now)
{
    // The clock is set first, so that everything read during initialisation sees the start time.
    s_now = now;
    // Set before the asserting call below: if initialisation fails halfway, TearDown still goes
    // through Quit rather than dropping the device itself.
    m_started = true;
    // Done here and not in SetUp, which leaves a case the time between the two to place its own
    // files.
    WriteMissingStartFiles(m_folder.path() + "_packMac/");
    ASSERT_TRUE(m_app.InitIPhone(m_device, 0.0f, 0.0f, 480.0f, 320.0f));
    // The game's one music player outlives the process's earlier cases: its
    // master playlist is read from this case's Documents, as a process's
    // first start reads it.
    m_app.m_musicPlayer->Load();
    // The records of the start are dropped, so a case sees only what its own frames cause.
    m_factory.m_stateLog.clear();
    // Null when the case chose its own driver, which keeps no such records.
    if (s_driver)
        s_driver->clearRecords();
}

void ApplicationTest::frameAt(engine::u32 now)
{
    // The time is absolute, not a step: start(1000) followed by frameAt(1016) moves the clock on
    // by 16. It is set before Update so that the frame reads the new time.
    s_now = now;
    m_app.Update();
}

} // namespace apptest
