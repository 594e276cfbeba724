// Triangulation of filled outlines, with and without holes. Goals (Release
// build): the 10,000-spike outline with one round hole under 25 ms; 10,000
// random points with 50 holes under 20 ms; no case above 4 times its
// hole-free twin; time growing no faster than n log n with the point count
// (compare the 1,000 and 10,000 rows: n log n allows about 13.3 times); the
// 100-point rows, most of the game's shapes and glyphs, paying for no
// structure only large outlines need.
//
// Each row triangulates eight outlines of its kind and size in turn (random
// outlines of eight seeds; spikes and combs turned by 3 degrees each) and
// reports the time of one. Repeating a single 1,000-point random outline lets
// the branch predictor learn the whole run: it then takes 0.19 ms instead of
// 0.47 ms, which flatters the small row and overstates growth.
//
// Instruction counts (valgrind --tool=callgrind, a triangulation averaged
// over a row's eight outlines; they repeat under load, unlike times on a
// shared machine): random outline 0.12 M at 100 points, 1.66 M at 1,000 and
// 28.1 M at 10,000; spikes 0.14 M, 2.38 M and 33.6 M. Most ears are
// answered by the few reflex points in the ear's span of x in the sorted
// order; the long thin ears of spikes and combs go to the grid and the
// hierarchy, whose depth grows faster than log2 n. Mispredicted branches
// set much of the small rows' time. Times: bench/README.md.

#include "support/RandomPolygons.h"

#include "base/ear_clip_triangulate.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Paths = std::vector<std::vector<float>>;

constexpr int kVariants = 8;

using Outline = std::vector<swfplayer::array<float>>;

Outline toArrays(const Paths& paths)
{
    Outline input(paths.size());
    for (size_t i = 0; i < paths.size(); i++)
        for (float v : paths[i])
            input[i].push_back(v);
    return input;
}

// Triangulates the outlines in turn, one per iteration.
void run(benchmark::State& state, const std::vector<Paths>& variants)
{
    std::vector<Outline> inputs;
    double vertices = 0;
    for (const Paths& paths : variants) {
        inputs.push_back(toArrays(paths));
        for (const std::vector<float>& path : paths)
            vertices += double(path.size() / 2);
    }
    swfplayer::array<float> results;
    double triangles = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Outline& input = inputs[next];
        next = (next + 1) % inputs.size();
        results.resize(0);
        swfplayer::ear_clip_triangulate::compute(&results, int(input.size()), input.data());
        benchmark::DoNotOptimize(results.begin());
        triangles += double(results.size() / 6);
    }
    state.counters["triangles"] = triangles / double(state.iterations());
    state.counters["vertices"] = vertices / double(inputs.size());
    state.SetItemsProcessed(int64_t(double(state.iterations()) * vertices / double(inputs.size())));
}

// Args: outline points, holes (random star-shaped holes of 12 points).
void BM_EarClipRandomOutline(benchmark::State& state)
{
    std::vector<Paths> variants;
    for (uint32_t seed = 7; seed < 7 + kVariants; seed++)
        variants.push_back(testsupport::randomPolygonWithHoles(seed, int(state.range(0)), int(state.range(1)), 12));
    run(state, variants);
}

// Args: outline points, whether there is one round hole.
void BM_EarClipSpikes(benchmark::State& state)
{
    std::vector<Paths> variants;
    for (int k = 0; k < kVariants; k++)
        variants.push_back(testsupport::spikedPolygon(int(state.range(0)), state.range(1) != 0, 3.0f * float(k)));
    run(state, variants);
}

void BM_EarClipZigZag(benchmark::State& state)
{
    std::vector<Paths> variants;
    for (int k = 0; k < kVariants; k++)
        variants.push_back(testsupport::combPolygon(int(state.range(0)), state.range(1) != 0, 3.0f * float(k)));
    run(state, variants);
}

// Outlines of 100 points, most of the game's shapes and glyphs, in
// microseconds; the large ones in milliseconds.
BENCHMARK(BM_EarClipRandomOutline)->ArgsProduct({ { 100 }, { 0, 10, 50 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarClipSpikes)->ArgsProduct({ { 100 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarClipZigZag)->ArgsProduct({ { 100 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarClipRandomOutline)->ArgsProduct({ { 1000, 10000 }, { 0, 10, 50 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EarClipSpikes)->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EarClipZigZag)->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

} // namespace
