// One frame of a menu as the game runs it: `SwfMenu::Update` of the sample
// "menu.swf" with three fingers moving in small circles (one dragging
// "btn_play", one over the panel, one over the list rows), then
// `SwfMenu::Render` through the engine render handler; on the recording
// driver (what the tests draw on) and on a counting null driver (the menu's
// own work and allocations).
//
// Figures to reach (Release build): at most 0.5 ms a frame on the recording
// driver (`ms_per_frame`), and 0 heap allocations in a steady frame on the
// counting driver (`allocs_per_frame`).

#include "CountingDriver.h"
#include "FrameFigures.h"

#include "support/SampleMenuHost.h"
#include "support/RecordingVideoDriver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Hears the menu and does nothing.
class QuietListener : public RenderFX::EventListener
{
public:
    void OnEvent(RenderFX::Event&) override { }
    void OnFSCommand(const char*, const char*) override { }
};

// Where each finger circles (landscape pixels) and how far.
constexpr float kCentres[SwfMenu::CURSORS][2] = { { 240, 120 }, { 100, 150 }, { 450, 110 } };
constexpr float kRadius = 6.0f;

class MenuRun
{
public:
    explicit MenuRun(engine::video::IVideoDriver* driver) : m_host(driver, &m_listener)
    {
        for (int k = 0; k < SwfMenu::CURSORS; ++k)
            menuhost::SampleMenuHost::screen().touchBegan(at(k), k);
    }

    void frame()
    {
        ++m_step;
        for (int k = 0; k < SwfMenu::CURSORS; ++k)
            menuhost::SampleMenuHost::screen().touchMoved(at(k), k);
        m_host.menu().Update();
        m_host.menu().Render();
    }

private:
    Point2D<short> at(int finger) const
    {
        const float angle = 0.3f * float(m_step + 7 * finger);
        return Point2D<short>(short(kCentres[finger][0] + kRadius * std::cos(angle)),
                              short(kCentres[finger][1] + kRadius * std::sin(angle)));
    }

    QuietListener m_listener;
    menuhost::SampleMenuHost m_host;
    int m_step = 0;
};

// Three seconds of frames first: the fingers' presses, the first sweep.
constexpr int kWarmUpFrames = 90;

void BM_MenuFrameRecording(benchmark::State& state)
{
    testsupport::RecordingVideoDriver driver;
    MenuRun run(&driver);
    for (int i = 0; i < kWarmUpFrames; ++i)
        run.frame();
    benchsupport::TimeRecordedFrames(state, driver, [&run] { run.frame(); });
}
BENCHMARK(BM_MenuFrameRecording)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameCounting(benchmark::State& state)
{
    benchsupport::CountingDriver* driver = new benchsupport::CountingDriver;
    {
        MenuRun run(driver);
        for (int i = 0; i < kWarmUpFrames; ++i)
            run.frame();
        const long draws = driver->draws;
        benchsupport::CountFrameAllocations(state, [&run] { run.frame(); });
        state.counters["draws_per_frame"] = double(driver->draws - draws) / double(state.iterations());
    }
    driver->drop();
}
BENCHMARK(BM_MenuFrameCounting)->Unit(benchmark::kMicrosecond);

} // namespace
