// One frame of a running movie: the root advancing a tree of movie clips,
// with and without the player's garbage sweep, and a clip of many children
// advanced and displayed (no render handler: the tree walk itself).
//
// Figures to reach: a root of 500 clips over a heap of 10,000 script objects
// advances its clip tree in well under a millisecond, and a frame that also
// sweeps the heap stays within a few milliseconds; a clip of 1,000 children
// is linear (the "ns_per_child" counters of BM_ClipFrame/1000 and /4000
// within 25% of each other); a steady frame allocates nothing
// ("allocs_per_frame" 0 without a sweep).

#include "HeapCounter.h"
#include "MemoryMovie.h"
#include "packkit/SwfTimeline.h"
#include "swfplayer/as_object.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace swfplayer;
namespace tags = packkit::swftags;

namespace {

constexpr float FRAME = 1.0f / 30;

// A root whose movie places clips copies of an empty one-frame sprite.
struct running_movie : benchsupport::MemoryMovie
{
    // The first frame sends onLoad everywhere and makes the environments.
    explicit running_movie(int clips) : MemoryMovie(clips_movie(clips), FRAME) { }

    static std::vector<uint8_t> clips_movie(int clips)
    {
        packkit::SwfWriter w;
        tags::defineSprite(w, 1, 1, packkit::SwfWriter().showFrame().end());
        for (int i = 0; i < clips; ++i) {
            tags::Placement p;
            p.characterId = 1;
            p.depth = uint16_t(i + 1);
            p.hasMatrix = true;
            p.x = i;
            tags::placeObject2(w, p, 8);
        }
        w.showFrame().end();
        return w.finish(8, false);
    }

    // count objects reachable from the global object, 100 to a holder.
    void fill_heap(int count)
    {
        as_object* holder = nullptr;
        for (int i = 0; i < count; ++i) {
            char name[16];
            if (i % 100 == 0) {
                holder = new as_object(owner.get_ptr());
                std::snprintf(name, sizeof name, "h%d", i / 100);
                owner->get_global()->set_member(name, as_value(holder));
                continue;
            }
            std::snprintf(name, sizeof name, "m%d", i % 100);
            holder->set_member(name, as_value(new as_object(owner.get_ptr())));
        }
    }
};

void report_allocations(benchmark::State& state, long before)
{
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(benchsupport::heapAllocations() - before), benchmark::Counter::kAvgIterations);
}

// The frame's clip tree without the root's sweep.
void BM_RootFrame(benchmark::State& state)
{
    running_movie m(500);
    m.fill_heap(10000);
    character* movie = m.instance->get_root_movie();
    const long before = benchsupport::heapAllocations();
    for (auto _ : state)
        movie->advance(FRAME);
    report_allocations(state, before);
}
BENCHMARK(BM_RootFrame)->Unit(benchmark::kMillisecond);

// Two seconds a call: every frame sweeps the heap.
void BM_RootFrameWithSweep(benchmark::State& state)
{
    running_movie m(500);
    m.fill_heap(10000);
    const long before = benchsupport::heapAllocations();
    for (auto _ : state)
        m.instance->advance(2.0f, false);
    report_allocations(state, before);
}
BENCHMARK(BM_RootFrameWithSweep)->Unit(benchmark::kMillisecond);

// One clip of n children advanced and displayed.
void BM_ClipFrame(benchmark::State& state)
{
    const int children = int(state.range(0));
    running_movie m(children);
    character* movie = m.instance->get_root_movie();
    const long before = benchsupport::heapAllocations();
    for (auto _ : state) {
        movie->advance(FRAME);
        m.instance->display();
    }
    report_allocations(state, before);
    state.counters["ns_per_child"] = benchmark::Counter(double(children) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClipFrame)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
