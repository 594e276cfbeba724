// A frame of play on the generated pack: the main menu starts a free ride,
// the park loads in a GS3DStuff with the game's world, skater, HUD and pause
// menu, and a finger holds the HUD's stick forward. A frame is the
// application's: one fixed step (the world with the skater's steps, the
// HUD) and the draw (the world, the HUD).
//
// Figures to reach (Release build): with Mesa's llvmpipe at 480 x 320 and
// glFinish, median at most 6 ms a frame (`median_ms` of
// BM_PlayFrameOnMesa); on the recording driver, the CPU share, median at
// most 1 ms (`median_ms` of BM_PlayFrame: about 30 ms on the phone, inside
// its 33 ms step); 0 allocations in a steady frame (`allocs_per_frame` of
// BM_PlayFrameAllocations, on a driver that only counts draws: the game's
// and its Flash player's, with what the run makes once, a first pickup's,
// in `oneoff_allocs` and 0 there too after load; what OpenAL Soft and
// Bullet allocate themselves shows apart in `openal_allocs_per_frame` and
// `bullet_allocs_per_frame`).

#include "AllocationSplit.h"
#include "Game/Menus/GameMenu.h"
#include "Game/States/GS3DStuff.h"
#include "Game/States/GSMainMenu.h"
#include "Game/World/WorldManager.h"
#include "HeapCounter.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "StartedGame.h"
#include "menufx/RenderFX.h"
#include "platform/window/EglOffscreenContext.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

using benchsupport::StartedGame;

// From the loaded main menu to a loaded free ride, the stick then held 40
// pixels forward and the ride under way; false when the park or the HUD
// did not load.
bool RideForward(StartedGame& game)
{
    // Landscape, as the game's launch turns the screen.
    Application::s_videoDriver->setOrthoOrientation(engine::video::EOO_270);
    auto* menu = new GSMainMenu();
    game.states()._switchState(menu);
    while (!menu->IsLoaded())
        menu->update(&game.states());
    menu->OnFSCommand("startGame", "free_ride");
    menu->update(&game.states());
    GS3DStuff* play = GS3DStuff::m_GS3DStuff;
    for (int i = 0; play && !play->IsReady() && i < 1000; ++i)
        game.frame();
    if (!play || !play->IsReady())
        return false;
    // The stick's centre where the HUD shows it on this screen.
    float x = 0.0f, y = 0.0f;
    if (!play->GetShownMenu()->GetMovie()->GetScreenCentre("btn_dpad", x, y))
        return false;
    TouchScreenBase& screen = *Application::GetInstance().m_touchScreen;
    screen.touchBegan(Point2D<short>(short(x), short(y)), 0);
    screen.touchMoved(Point2D<short>(short(x), short(y - 40)), 0);
    for (int i = 0; i < 60; ++i)
        game.frame();
    return true;
}

// The game's and its player's own allocations so far; the libraries' apart.
long ownAllocations()
{
    using benchsupport::Library;
    return benchsupport::heapAllocations() - benchsupport::libraryAllocations(Library::OpenAL) -
        benchsupport::libraryAllocations(Library::Bullet);
}

// What a run reports besides its frames' times: the allocations only on a
// driver that allocates nothing itself (the recording driver's records and
// Mesa's own would show as the game's).
enum class Allocations
{
    Ignored,
    Reported
};

// Times each frame, finish() included: `median_ms`; with Reported, the
// game's one-off and steady allocations, and the libraries' over the run.
template <class Finish>
void RideFrames(benchmark::State& state, StartedGame& game, Allocations allocations, Finish finish)
{
    if (!RideForward(game)) {
        state.SkipWithError("the park or its HUD did not load");
        return;
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    const WorldManager& world = *WorldManager::ExistingInstance();
    const long steps = world.GetSkaterSteps();
    using benchsupport::Library;
    benchsupport::AllocationSplit split(state);
    const long openal = benchsupport::libraryAllocations(Library::OpenAL);
    const long bullet = benchsupport::libraryAllocations(Library::Bullet);
    for (auto _ : state) {
        const long before = ownAllocations();
        const auto start = std::chrono::steady_clock::now();
        game.frame();
        finish();
        if (times.size() < times.capacity())
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        split.add(ownAllocations() - before);
    }
    const double frames = double(state.iterations());
    if (allocations == Allocations::Reported) {
        split.report(state);
        const long openalFrames = benchsupport::libraryAllocations(Library::OpenAL) - openal;
        const long bulletFrames = benchsupport::libraryAllocations(Library::Bullet) - bullet;
        state.counters["openal_allocs_per_frame"] = double(openalFrames) / frames;
        state.counters["bullet_allocs_per_frame"] = double(bulletFrames) / frames;
    }
    // 1 while the game plays on.
    state.counters["skater_steps_per_frame"] = double(world.GetSkaterSteps() - steps) / frames;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["median_ms"] = times[times.size() / 2];
}

// The recording driver's records are cleared after each frame, as they
// grow with it.
void BM_PlayFrame(benchmark::State& state)
{
    StartedGame game;
    RideFrames(state, game, Allocations::Ignored,
               [] { static_cast<testsupport::RecordingVideoDriver*>(Application::s_videoDriver)->clearRecords(); });
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

// The driver only counts draws, so the frame's own allocations show;
// `draws_per_frame` of the last frame.
void BM_PlayFrameAllocations(benchmark::State& state)
{
    StartedGame game(StartedGame::CountingNullDriver);
    long draws = 0;
    RideFrames(state, game, Allocations::Reported, [&draws] {
        auto& driver = static_cast<benchsupport::CountingDriver&>(*Application::s_videoDriver);
        draws = std::exchange(driver.draws, 0);
    });
    state.counters["draws_per_frame"] = double(draws);
}
BENCHMARK(BM_PlayFrameAllocations)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameOnMesa(benchmark::State& state)
{
    platform::EglOffscreenContext context;
    if (!context.create(320, 480) || !context.makeCurrent()) {
        state.SkipWithError("no offscreen OpenGL ES 1.1 context");
        return;
    }
    StartedGame game(StartedGame::MesaDriver);
    RideFrames(state, game, Allocations::Ignored, [] { glFinish(); });
}
BENCHMARK(BM_PlayFrameOnMesa)->Unit(benchmark::kMillisecond);

} // namespace
