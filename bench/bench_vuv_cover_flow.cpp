// One frame of the catalogue's cover flow without GL: the animation step of
// 100 covers gliding toward a new selection, then each cover's model-view
// matrix and hit box (translated, scaled, turned, its four corners projected)
// as painting computes them, under the catalogue's perspective projection.
//
// Figure to reach: at most 0.2 ms a frame (the phone's 33 ms frame, about
// 30x slower than this machine); nothing allocated per frame.

#include "HeapCounter.h"
#include "VUV/VUVCoverFlow.h"
#include "VUV/VUVTexture.h"
#include "VUV/VUVTransform.h"
#include "packkit/PngImageFile.h"
#include "platform/window/EglOffscreenContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCovers = 100;

void BM_CoverFlowFrame(benchmark::State& state)
{
    platform::EglOffscreenContext context;
    if (!context.create(320, 480) || !context.makeCurrent()) {
        state.SkipWithError("no offscreen OpenGL ES 1.1 context");
        return;
    }
    // Every cover the same 161 x 255 picture: the figure does not depend on it.
    const std::vector<uint8_t> png = packkit::PngImageFile::encode(161, 255, std::vector<uint8_t>(161 * 255 * 4, 200));
    std::vector<std::unique_ptr<vuv::VUVTexture>> covers;
    for (int i = 0; i < kCovers; ++i)
        covers.push_back(std::make_unique<vuv::VUVTexture>(png.data(), int(png.size()), false, 0));

    vuv::VUVTransform transform;
    vuv::VUVTransform::Matrix shrink = vuv::VUVTransform::identity();
    shrink[0] = shrink[5] = shrink[10] = 0.6f;
    shrink[13] = -1.05f * 0.6f;
    transform.setProjection(
        vuv::VUVTransform::multiply(shrink, vuv::VUVTransform::frustum(-160, 160, 240, -240, 410, 620)));
    vuv::VUVCoverFlow flow;
    flow.layOut(kCovers, 0);
    int selection = 0;
    int frame = 0;
    const long before = benchsupport::heapAllocations();
    for (auto _ : state) {
        // A new selection every 20 frames keeps every cover moving.
        if (++frame % 20 == 0)
            selection = (selection + 37) % kCovers;
        flow.step(kCovers, selection);
        for (int i = 0; i < kCovers; ++i) {
            transform.push();
            covers[size_t(i)]->placeQuad(transform, flow.x(i), flow.y(i), 1.0f, flow.scale(i), flow.angle(i));
            transform.pop();
        }
        benchmark::DoNotOptimize(covers.back()->pointInRect(160.0f, 391.0f));
    }
    state.counters["allocations_per_frame"] =
        double(benchsupport::heapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_CoverFlowFrame)->Unit(benchmark::kMicrosecond);

} // namespace
