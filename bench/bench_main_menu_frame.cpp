// A live main-menu frame on the generated pack, the characters' carousel
// shown: the application's frame runs the state's update (the menu movie
// with one finger moving across the carousel, the carousel's frame and
// what the movie hears of it) and draws the movie, whose placeholder draws
// the carousel with its eight characters and their boards.
//
// Figures to reach (Release build): at most 1 ms a frame on the recording
// driver (`ms_per_frame` of BM_MainMenuFrame); 0 allocations in an idle
// frame (`allocs_per_frame` of BM_MainMenuIdleFrame); with Mesa's llvmpipe
// and glFinish at most 8 ms a frame (BM_MainMenuFrameOnMesa).

#include "Game/States/GSMainMenu.h"
#include "HeapCounter.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "StartedGame.h"
#include "platform/window/EglOffscreenContext.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <chrono>

namespace {

using benchsupport::StartedGame;

// Loads the menu to its end and shows the characters.
GSMainMenu& LiveMenu(StartedGame& game)
{
    auto* menu = new GSMainMenu();
    game.states()._switchState(menu);
    while (!menu->IsLoaded())
        menu->update(&game.states());
    menu->OnFSCommand("load3D", "char_select");
    return *menu;
}

// Frames with a finger going back and forth over the carousel, 20 pixels a
// frame (each a drag step), after 30 of them; finish() after each frame.
void MovingFrames(benchmark::State& state, StartedGame& game, void (*finish)())
{
    LiveMenu(game);
    TouchScreenBase& screen = *Application::GetInstance().m_touchScreen;
    screen.touchBegan(Point2D<short>(240, 200), 0);
    short x = 240;
    const auto frame = [&] {
        x = short(x == 240 ? 260 : 240);
        screen.touchMoved(Point2D<short>(x, 200), 0);
        game.frame();
        finish();
    };
    for (int i = 0; i < 30; ++i)
        frame();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    screen.touchEnded(Point2D<short>(x, 200), 0);
    state.counters["ms_per_frame"] = seconds * 1000.0 / double(state.iterations());
}

// The recording driver's records are cleared after each frame, as they
// grow with it.
void BM_MainMenuFrame(benchmark::State& state)
{
    StartedGame game;
    MovingFrames(state, game,
                 [] { static_cast<testsupport::RecordingVideoDriver*>(Application::s_videoDriver)->clearRecords(); });
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// The carousel at rest and no finger: nothing changes from frame to frame.
// The driver only counts draws, so the frame's own allocations show.
void BM_MainMenuIdleFrame(benchmark::State& state)
{
    StartedGame game(StartedGame::CountingNullDriver);
    LiveMenu(game);
    for (int i = 0; i < 30; ++i)
        game.frame();
    const long before = benchsupport::heapAllocations();
    for (auto _ : state)
        game.frame();
    state.counters["allocs_per_frame"] = double(benchsupport::heapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_MainMenuIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrameOnMesa(benchmark::State& state)
{
    platform::EglOffscreenContext context;
    if (!context.create(320, 480) || !context.makeCurrent()) {
        state.SkipWithError("no offscreen OpenGL ES 1.1 context");
        return;
    }
    StartedGame game(StartedGame::MesaDriver);
    MovingFrames(state, game, [] { glFinish(); });
}
BENCHMARK(BM_MainMenuFrameOnMesa)->Unit(benchmark::kMillisecond);

} // namespace
