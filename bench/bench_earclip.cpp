// Triangulation of filled outlines, with and without holes. Goals (Release
// build): the 10,000-spike outline with one round hole under 25 ms; 10,000
// random points with 50 holes under 20 ms; no case above 4 times its
// hole-free twin; time growing no faster than n log n with the point count
// (compare the 1,000 and 10,000 rows).

#include "support/RandomPolygons.h"

#include "base/ear_clip_triangulate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using Paths = std::vector<std::vector<float>>;

constexpr float kPi = 3.14159265f;

// A clockwise circle of `points` vertices: a hole.
std::vector<float> roundHole(float cx, float cy, float radius, int points)
{
    std::vector<float> hole;
    for (int i = 0; i < points; i++) {
        const float a = -2 * kPi * float(i) / float(points);
        hole.push_back(cx + radius * std::cos(a));
        hole.push_back(cy + radius * std::sin(a));
    }
    return hole;
}

// A counterclockwise star of n deep spikes: points alternate between two
// radii, so every edge is long.
Paths spikes(int n, bool hole)
{
    std::vector<float> outline;
    for (int i = 0; i < n; i++) {
        const float a = 2 * kPi * float(i) / float(n);
        const float r = i % 2 ? 2000.0f : 10000.0f;
        outline.push_back(r * std::cos(a));
        outline.push_back(r * std::sin(a));
    }
    Paths paths{ outline };
    if (hole)
        paths.push_back(roundHole(0, 0, 1000, 64));
    return paths;
}

// A comb: a straight bottom edge under n deep teeth, the hole in the band
// under the teeth, so every tooth edge spans most of the height.
Paths zigZag(int n, bool hole)
{
    const float width = 20000, height = 20000, band = 2000;
    std::vector<float> outline{ width, 0, width, band };
    for (int i = n - 3; i >= 0; i--) {
        outline.push_back(width * float(i) / float(n - 2));
        outline.push_back(i % 2 ? height : band);
    }
    outline.push_back(0);
    outline.push_back(0);
    Paths paths{ outline };
    if (hole)
        paths.push_back(roundHole(width / 2, band / 2, band / 4, 64));
    return paths;
}

void run(benchmark::State& state, const Paths& paths)
{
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

// Args: outline points, holes (random star-shaped holes of 12 points).
void BM_EarClipRandomOutline(benchmark::State& state)
{
    run(state, testsupport::randomPolygonWithHoles(7, int(state.range(0)), int(state.range(1)), 12));
}

// Args: outline points, whether there is one round hole.
void BM_EarClipSpikes(benchmark::State& state)
{
    run(state, spikes(int(state.range(0)), state.range(1) != 0));
}

void BM_EarClipZigZag(benchmark::State& state)
{
    run(state, zigZag(int(state.range(0)), state.range(1) != 0));
}

BENCHMARK(BM_EarClipRandomOutline)->ArgsProduct({ { 1000, 10000 }, { 0, 10, 50 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EarClipSpikes)->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EarClipZigZag)->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

} // namespace
