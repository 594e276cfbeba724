// Triangle-against-triangle clips, as nested masks make them (one per pair
// of inner and outer mask triangles). Figures to reach in Release: an
// overlapping pair's intersection in at most 2 us (a mask of 20 triangles
// nested in one of 20 then costs under 1 ms a frame), a pair whose boxes do
// not meet rejected in at most 0.2 us, and no heap allocation at all.

#include "HeapCounter.h"

#include "swfplayer/gpc.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using swfplayer::gpc_contour;
using swfplayer::gpc_polygon;
using swfplayer::gpc_tristrip;
using swfplayer::point;

constexpr int kPairs = 1000;

struct TrianglePair
{
    point subject[3];
    point clip[3];
};

// The clip triangle is the subject's corners moved by up to a third of the
// subject's extent (so the two overlap), or moved far away (so they do not).
std::vector<TrianglePair> makePairs(uint32_t seed, bool overlapping)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> corner(0, 2000);
    std::uniform_real_distribution<float> jitter(-300, 300);
    std::vector<TrianglePair> pairs(kPairs);
    for (TrianglePair& pair : pairs) {
        for (int i = 0; i < 3; i++) {
            pair.subject[i] = point(corner(rng), corner(rng));
            const float away = overlapping ? 0 : 5000;
            pair.clip[i] = point(pair.subject[i].m_x + jitter(rng) + away, pair.subject[i].m_y + jitter(rng));
        }
    }
    return pairs;
}

void clipAll(benchmark::State& state, bool overlapping)
{
    std::vector<TrianglePair> pairs = makePairs(42, overlapping);
    long strips = 0;
    const long before = benchsupport::heapAllocations();
    for (auto _ : state) {
        for (TrianglePair& pair : pairs) {
            gpc_contour subject_contour = { 3, pair.subject };
            gpc_contour clip_contour = { 3, pair.clip };
            gpc_polygon subject = { 1, nullptr, &subject_contour };
            gpc_polygon clip = { 1, nullptr, &clip_contour };
            gpc_tristrip result;
            swfplayer::s_gpc_stack_offset = 0;
            swfplayer::gpc_tristrip_clip(swfplayer::GPC_INT, &subject, &clip, &result);
            strips += result.num_strips;
            benchmark::DoNotOptimize(result.strips);
        }
    }
    const long allocations = benchsupport::heapAllocations() - before;
    state.counters["allocations"] = double(allocations);
    state.counters["strips_per_pair"] = double(strips) / double(state.iterations() * kPairs);
    state.counters["ns_per_pair"] = benchmark::Counter(double(state.iterations() * kPairs),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (allocations != 0)
        state.SkipWithError("a clip allocated from the heap");
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_IntersectOverlappingTrianglePairs(benchmark::State& state)
{
    clipAll(state, true);
}
BENCHMARK(BM_IntersectOverlappingTrianglePairs)->Unit(benchmark::kMicrosecond);

void BM_RejectDisjointTrianglePairs(benchmark::State& state)
{
    clipAll(state, false);
}
BENCHMARK(BM_RejectDisjointTrianglePairs)->Unit(benchmark::kMicrosecond);

} // namespace
