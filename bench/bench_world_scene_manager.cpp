// The frame of bench_render_lists (5,000 solid and 1,000 transparent entries,
// null driver) through the world's scene manager and the engine's, in one
// program: the world's own counters and pass order must cost nothing
// measurable (within 1.1x per entry) and a steady frame allocates nothing.
// BM_WorldOverEngine draws the two scenes in turns and reports the ratio of
// their times.

#include "Game/World/CCustomSceneManager.h"
#include "RenderListScene.h"

#include <chrono>

namespace {

using benchsupport::RenderListScene;
using Clock = std::chrono::steady_clock;

void BM_EngineManagerFrame(benchmark::State& state)
{
    benchsupport::RunRenderListFrames<engine::scene::CSceneManager>(state);
}
BENCHMARK(BM_EngineManagerFrame)->Unit(benchmark::kMicrosecond);

void BM_WorldManagerFrame(benchmark::State& state)
{
    benchsupport::RunRenderListFrames<CCustomSceneManager>(state);
}
BENCHMARK(BM_WorldManagerFrame)->Unit(benchmark::kMicrosecond);

void BM_WorldOverEngine(benchmark::State& state)
{
    RenderListScene<engine::scene::CSceneManager> engineScene;
    RenderListScene<CCustomSceneManager> worldScene;
    engineScene.smgr->drawAll();
    worldScene.smgr->drawAll();
    Clock::duration engineTime{}, worldTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engineScene.smgr->drawAll();
        const Clock::time_point middle = Clock::now();
        worldScene.smgr->drawAll();
        worldTime += Clock::now() - middle;
        engineTime += middle - start;
    }
    state.counters["world_over_engine"] = double(worldTime.count()) / double(engineTime.count());
}
BENCHMARK(BM_WorldOverEngine)->Unit(benchmark::kMicrosecond);

} // namespace
