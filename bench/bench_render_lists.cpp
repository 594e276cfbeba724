// One frame of the scene manager's render lists: 5,000 solid and 1,000
// transparent entries registered, sorted and drawn (with a null driver, so
// the figure is the manager's own cost), and the allocations a steady-state
// frame makes, which must be none.

#include "RenderListScene.h"
#include "scene/CSceneManager.h"

namespace {

void BM_RenderListsFrame(benchmark::State& state)
{
    benchsupport::RunRenderListFrames<engine::scene::CSceneManager>(state);
}
BENCHMARK(BM_RenderListsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
