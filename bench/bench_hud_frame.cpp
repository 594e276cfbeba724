// One frame of the HUD as the play state runs it: `HudMenu::Update` of the
// sample "Tricks.swf" with one finger holding the stick and circling on it
// and a second finger circling on the right of the screen, then `Render`;
// the stick events go through the event bus to a receiver. On the recording
// driver (what the tests draw on) and on a counting null driver (the HUD's
// own work and allocations).
//
// Figures to reach (Release build): at most 0.5 ms a frame on the recording
// driver (`ms_per_frame`; the phone has 33 ms a step), and 0 heap
// allocations in a steady frame on the counting driver (`allocs_per_frame`).

#include "CountingDriver.h"
#include "FrameFigures.h"

#include "Core/Application.h"
#include "Core/ManagerFactory.h"
#include "EventManager/EventIds.h"
#include "EventManager/EventManager.h"
#include "EventManager/IEventReceiver.h"
#include "Game/Menus/HudMenu.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "MenuMovieSamples.h"
#include "menu_host/SampleMenuHost.h"
#include "support/FakeSkater.h"
#include "support/FakeWorld.h"
#include "support/RecordingVideoDriver.h"
#include "support/ScratchFolder.h"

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

// Where each finger circles (landscape pixels) and how far: the stick's
// centre at home, and the right of the screen.
constexpr float kCentres[2][2] = { { 95, 235 }, { 300, 150 } };
constexpr float kRadius = 20.0f;

class HudRun
{
public:
    explicit HudRun(engine::video::IVideoDriver* driver) : m_folder(testsupport::ScratchFolder::Entered)
    {
        const std::vector<uint8_t> movie = TricksMovie();
        m_folder.write("Tricks.swf", std::string(movie.begin(), movie.end()));
        menuhost::InitializeFlash(driver);
        Application& app = Application::GetInstance();
        app.SetManagerFactory(&m_factory);
        app.m_touchScreen = new TouchScreenIPhone(0, 0, 480, 320);
        app.m_eventManager = new EventManager;
        for (int id : { EV_STICK_MOVE, EV_STICK_RELEASED, EV_STICK_PRESSED, EV_VIRTUAL_BUTTON })
            app.m_eventManager->attach(id, &m_receiver);
        m_hud = new HudMenu;
        m_hud->Init();
        for (int k = 0; k < 2; ++k)
            app.m_touchScreen->touchBegan(at(k), k);
    }
    ~HudRun()
    {
        delete m_hud;
        RenderFX::Finalize();
        Application& app = Application::GetInstance();
        delete app.m_eventManager;
        app.m_eventManager = nullptr;
        delete app.m_touchScreen;
        app.m_touchScreen = nullptr;
        app.SetManagerFactory(nullptr);
    }
    HudRun(const HudRun&) = delete;
    HudRun& operator=(const HudRun&) = delete;

    void frame()
    {
        ++m_step;
        for (int k = 0; k < 2; ++k)
            Application::GetInstance().m_touchScreen->touchMoved(at(k), k);
        m_hud->Update();
        m_hud->Render();
    }
    long events() const { return m_receiver.events; }
    bool holdsStick() const { return m_hud->isTouchingDPad(); }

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
    HudFactory m_factory;
    CountingReceiver m_receiver;
    HudMenu* m_hud = nullptr;
    int m_step = 0;
};

// A second of frames first: the presses, the first circle.
constexpr int kWarmUpFrames = 30;

void BM_HudFrameRecording(benchmark::State& state)
{
    testsupport::RecordingVideoDriver driver;
    HudRun run(&driver);
    for (int i = 0; i < kWarmUpFrames; ++i)
        run.frame();
    if (!run.holdsStick())
        state.SkipWithError("the stick is not held");
    const long events = run.events();
    benchsupport::TimeRecordedFrames(state, driver, [&run] { run.frame(); });
    state.counters["events_per_frame"] = double(run.events() - events) / double(state.iterations());
}
BENCHMARK(BM_HudFrameRecording)->Unit(benchmark::kMicrosecond);

void BM_HudFrameCounting(benchmark::State& state)
{
    benchsupport::CountingDriver* driver = new benchsupport::CountingDriver;
    {
        HudRun run(driver);
        for (int i = 0; i < kWarmUpFrames; ++i)
            run.frame();
        benchsupport::CountFrameAllocations(state, [&run] { run.frame(); });
    }
    driver->drop();
}
BENCHMARK(BM_HudFrameCounting)->Unit(benchmark::kMicrosecond);

} // namespace
