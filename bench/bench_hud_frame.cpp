// One frame of the HUD as the play state runs it: `HudMenu::Update` of the
// sample "Tricks.swf" with one finger holding the stick and circling on it
// and a second finger circling on the right of the screen, a grind held as
// a timed trick (its score shown each frame) and the music player open on a
// 30-character song title that scrolls a character a second, then `Render`;
// the stick events go through the event bus to a receiver. The engine clock
// moves 33 ms a frame, a player command every 10 seconds keeps the panel
// open, and each minute the grind ends in a bail and the next one starts.
// The movie's log of calls stays off, as in the game (only the tests keep
// one: "calls" set, each call appends to it). On the recording driver
// (what the tests draw on) and on a counting null driver (the HUD's own
// work and allocations).
//
// Figures to reach (Release build): at most 0.5 ms a frame on the recording
// driver (`ms_per_frame`; the phone has 33 ms a step), and 0 heap
// allocations in a steady frame on the counting driver (`allocs_per_frame`),
// with what the run makes once apart (`oneoff_allocs`, 0 too after load).

#include "AllocationSplit.h"
#include "CountingDriver.h"
#include "FrameFigures.h"
#include "GameFolder.h"

#include "Core/Application.h"
#include "Core/ManagerFactory.h"
#include "EventManager/EventIds.h"
#include "EventManager/EventManager.h"
#include "EventManager/IEventReceiver.h"
#include "Game/Menus/HudMenu.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "os/Timer.h"
#include "platform/music/MediaQuery.h"
#include "platform/music/MusicLibrary.h"
#include "MenuMovieSamples.h"
#include "support/SampleMenuHost.h"
#include "support/FakeSkater.h"
#include "support/FakeWorld.h"
#include "support/RecordingVideoDriver.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class CountingReceiver : public IEventReceiver
{
public:
    void onEvent(const IEvent*, const EventManager*) override { ++events; }
    long events = 0;
};

class HudFactory : public ManagerFactory
{
public:
    HudFactory() { world.m_skater = &skater; }
    IWorldManager* GetWorld() override { return &world; }
    FakeWorld world;
    FakeSkater skater;
};

// The library plays one song whose title, "Artist - " and 21 letters, is
// longer than the song window.
void PlayLongSong()
{
    platform::MusicLibrary& library = platform::MusicLibrary::defaultLibrary();
    library.clear();
    library.addSong({ 7, "Artist", "abcdefghijklmnopqrstu", "Album", "" });
    library.applicationMusicPlayer().setQueueWithQuery(platform::MediaQuery(library, platform::MediaQuery::SONGS));
    cMediaPlayer::Initialize();
    Application& app = Application::GetInstance();
    app.m_musicLibrary = new cMediaPlayer(MP_PLAYER_APPLICATION, MP_QUERY_SONGS);
    Application::s_isOS30Available = true;
    Application::s_gameMusicUsed = false;
    MusicPlayer::getInstance().AddTrack(7, ". Artist - abcdefghijklmnopqrstu");
}

constexpr int kFrameMs = 33;
constexpr int kFramesPerCommand = 300;
// A grind held a minute, then a bail and the next grind: the score stays in
// the range of a ride, so its text reaches no new length late in a long run.
constexpr int kFramesPerGrind = 1800;
constexpr int kGrindText = (5 << 16) | 24;

// Where each finger circles (landscape pixels) and how far: the stick's
// centre at home, and the right of the screen.
constexpr float kCentres[2][2] = { { 95, 235 }, { 300, 150 } };
constexpr float kRadius = 20.0f;

class HudRun
{
public:
    explicit HudRun(engine::video::IVideoDriver* driver)
        : m_folder(testsupport::ScratchFolder::Entered), m_device(new testsupport::TestEngineDevice(driver))
    {
        FileSystemIPhone::setDocumentsPath(benchsupport::NewGameFolder().path().c_str());
        benchsupport::WriteSoundtrackList();
        const std::vector<uint8_t> movie = TricksMovie();
        m_folder.write("Tricks.swf", std::string(movie.begin(), movie.end()));
        menuhost::InitializeFlash(driver);
        Application& app = Application::GetInstance();
        // The HUD's view of an unlocked item is a scene of the device's.
        app.m_device = m_device;
        app.SetManagerFactory(&m_factory);
        app.m_touchScreen = new TouchScreenIPhone(0, 0, 480, 320);
        app.m_eventManager = new EventManager;
        for (int id : { EV_STICK_MOVE, EV_STICK_RELEASED, EV_STICK_PRESSED, EV_VIRTUAL_BUTTON })
            app.m_eventManager->attach(id, &m_receiver);
        PlayLongSong();
        engine::os::Timer::setTime(kStartMs);
        m_hud = new HudMenu;
        m_hud->Init();
        m_hud->Push_move(kGrindText, 100, true);
        m_hud->OnFSCommand("musicPlayer", "openPlayer");
        for (int k = 0; k < 2; ++k)
            app.m_touchScreen->touchBegan(at(k), k);
    }
    ~HudRun()
    {
        delete m_hud;
        RenderFX::Finalize();
        Application& app = Application::GetInstance();
        delete app.m_musicLibrary;
        app.m_musicLibrary = nullptr;
        Application::s_isOS30Available = false;
        Application::s_gameMusicUsed = true;
        delete app.m_eventManager;
        app.m_eventManager = nullptr;
        delete app.m_touchScreen;
        app.m_touchScreen = nullptr;
        app.SetManagerFactory(nullptr);
        app.m_device = nullptr;
        m_device->drop();
    }
    HudRun(const HudRun&) = delete;
    HudRun& operator=(const HudRun&) = delete;

    void frame()
    {
        ++m_step;
        for (int k = 0; k < 2; ++k)
            Application::GetInstance().m_touchScreen->touchMoved(at(k), k);
        engine::os::Timer::setTime(engine::os::Timer::getTime() + kFrameMs);
        if (m_step % kFramesPerCommand == 0)
            m_hud->OnFSCommand("musicPlayer", "pause");
        if (m_step % kFramesPerGrind == 0) {
            m_hud->StopTimedTrick();
            m_hud->Bail();
            m_hud->Push_move(kGrindText, 100, true);
        }
        m_hud->Update();
        m_hud->Render();
    }
    long events() const { return m_receiver.events; }
    bool holdsStick() const { return m_hud->isTouchingDPad(); }
    bool playerOpen() const { return m_hud->m_playerOpen; }

private:
    Point2D<short> at(int finger) const
    {
        // The stick's finger starts on the centre, then circles.
        const float radius = m_step == 0 ? 0.0f : kRadius;
        const float angle = 0.3f * float(m_step + 7 * finger);
        return Point2D<short>(short(kCentres[finger][0] + radius * std::cos(angle)),
                              short(kCentres[finger][1] + radius * std::sin(angle)));
    }

    testsupport::ScratchFolder m_folder;
    testsupport::TestEngineDevice* m_device;
    HudFactory m_factory;
    CountingReceiver m_receiver;
    HudMenu* m_hud = nullptr;
    int m_step = 0;
    // Far from 0, which the HUD reads as "no timed trick".
    static constexpr engine::u32 kStartMs = 100000;
};

// A second of frames first: the presses, the first circle.
constexpr int kWarmUpFrames = 30;

void BM_HudFrameRecording(benchmark::State& state)
{
    testsupport::RecordingVideoDriver driver;
    HudRun run(&driver);
    for (int i = 0; i < kWarmUpFrames; ++i)
        run.frame();
    if (!run.holdsStick() || !run.playerOpen())
        state.SkipWithError("the stick is not held or the music player closed");
    const long events = run.events();
    benchsupport::TimeRecordedFrames(state, driver, [&run] { run.frame(); });
    state.counters["events_per_frame"] = double(run.events() - events) / double(state.iterations());
}
BENCHMARK(BM_HudFrameRecording)->Unit(benchmark::kMicrosecond);

// `oneoff_allocs` of the run (first-time work) and the steady
// `allocs_per_frame`, title steps and player commands included.
void CountAllocations(benchmark::State& state, HudRun& run)
{
    benchsupport::AllocationSplit split(state);
    for (auto _ : state) {
        const long before = benchsupport::heapAllocations();
        run.frame();
        split.add(benchsupport::heapAllocations() - before);
    }
    split.report(state);
}

void BM_HudFrameCounting(benchmark::State& state)
{
    benchsupport::CountingDriver* driver = new benchsupport::CountingDriver;
    {
        HudRun run(driver);
        for (int i = 0; i < kWarmUpFrames; ++i)
            run.frame();
        CountAllocations(state, run);
    }
    driver->drop();
}
BENCHMARK(BM_HudFrameCounting)->Unit(benchmark::kMicrosecond);

} // namespace
