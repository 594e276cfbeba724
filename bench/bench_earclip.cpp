// Triangulation of a large filled region: a 10,000-vertex outline with 50 holes.

#include "support/RandomPolygons.h"

#include "base/ear_clip_triangulate.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_EarClipPolygonWithHoles(benchmark::State& state)
{
    const int outer = int(state.range(0));
    const int holes = int(state.range(1));
    const std::vector<std::vector<float>> paths = testsupport::randomPolygonWithHoles(7, outer, holes, 12);
    std::vector<swfplayer::array<float>> input(paths.size());
    int vertices = 0;
    for (size_t i = 0; i < paths.size(); i++) {
        for (float v : paths[i])
            input[i].push_back(v);
        vertices += int(paths[i].size() / 2);
    }
    swfplayer::array<float> results;
    for (auto _ : state) {
        results.resize(0);
        swfplayer::ear_clip_triangulate::compute(&results, int(input.size()), input.data());
        benchmark::DoNotOptimize(results.begin());
    }
    state.counters["triangles"] = double(results.size() / 6);
    state.counters["vertices"] = vertices;
    state.SetItemsProcessed(state.iterations() * vertices);
}

BENCHMARK(BM_EarClipPolygonWithHoles)->Args({10000, 50})->Args({10000, 0})->Unit(benchmark::kMillisecond);

} // namespace
