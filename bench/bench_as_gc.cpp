// One garbage pass of a player: marking what the global object reaches and
// sweeping unreachable cycles.
//
// Figure to reach: a pass over 10,000 objects, a fifth of them in
// unreachable two-object cycles, is linear: a pass over 20,000 costs at
// most 2.2x as much. BM_GarbagePassGrowth's "growth" counter is that
// figure. The game sweeps every two seconds, after frames whose drawing and
// scripts go through far more memory than any cache holds, so its pass
// starts cold; that benchmark evicts the cache before each pass, and
// alternates the two sizes so that a busy neighbour on a shared machine
// slows both alike. BM_GarbagePass runs passes back to back with the heap
// warm: at 10,000 objects it fits this machine's last-level cache and at
// 20,000 it does not, so the ratio of its two rows measures the cache.

#include "swfplayer/as_object.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace swfplayer;

namespace {

constexpr int MEMBERS_PER_HOLDER = 100;

// Four fifths of count, reachable from the global object through holders of
// MEMBERS_PER_HOLDER members each.
void add_reachable(player* owner, int count)
{
    as_object* holder = nullptr;
    for (int i = 0; i < count; ++i) {
        char name[16];
        if (i % MEMBERS_PER_HOLDER == 0) {
            holder = new as_object(owner);
            std::snprintf(name, sizeof name, "h%d", i / MEMBERS_PER_HOLDER);
            owner->get_global()->set_member(name, as_value(holder));
            continue;
        }
        std::snprintf(name, sizeof name, "m%d", i % MEMBERS_PER_HOLDER);
        holder->set_member(name, as_value(new as_object(owner)));
    }
}

void add_unreachable_pairs(player* owner, int pairs)
{
    for (int i = 0; i < pairs; ++i) {
        as_object* a = new as_object(owner);
        as_object* b = new as_object(owner);
        a->set_member("other", as_value(b));
        b->set_member("other", as_value(a));
    }
}

// A player whose heap holds the benchmark's reachable objects.
struct GcHeap
{
    explicit GcHeap(int objects) : objects(objects) { add_reachable(owner.get_ptr(), objects * 4 / 5); }
    int objects;
    smart_ptr<player_context> context = new player_context;
    smart_ptr<player> owner = new player(context.get_ptr());
};

void BM_GarbagePass(benchmark::State& state)
{
    GcHeap heap(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        add_unreachable_pairs(heap.owner.get_ptr(), heap.objects / 10);
        state.ResumeTiming();
        heap.owner->set_as_garbage();
        heap.owner->clear_garbage();
    }
    state.counters["ns_per_object"] = benchmark::Counter(double(heap.objects) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GarbagePass)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Writes a block larger than the last-level cache a core has, which leaves
// none of the heaps in it.
void evict_caches()
{
    static std::vector<char> block(std::size_t(256) << 20);
    for (std::size_t i = 0; i < block.size(); i += 64)
        block[i] = char(block[i] + 1);
    benchmark::DoNotOptimize(block.data());
}

// One pass over the heap from a cold cache, in ms; the cycles it sweeps and
// the eviction are not timed.
double cold_pass_ms(GcHeap& heap)
{
    add_unreachable_pairs(heap.owner.get_ptr(), heap.objects / 10);
    evict_caches();
    const auto start = std::chrono::steady_clock::now();
    heap.owner->set_as_garbage();
    heap.owner->clear_garbage();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median_of(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_GarbagePassGrowth(benchmark::State& state)
{
    GcHeap small(10000);
    GcHeap large(20000);
    std::vector<double> small_ms;
    std::vector<double> large_ms;
    std::vector<double> growths;
    for (auto _ : state) {
        const double small_pass = cold_pass_ms(small);
        const double large_pass = cold_pass_ms(large);
        small_ms.push_back(small_pass);
        large_ms.push_back(large_pass);
        growths.push_back(large_pass / small_pass);
        state.SetIterationTime((small_pass + large_pass) / 1000.0);
    }
    state.counters["ms_10000"] = median_of(small_ms);
    state.counters["ms_20000"] = median_of(large_ms);
    // Of each pair's own ratio: the two passes of a pair run milliseconds
    // apart, so a slow second of the machine's slows both.
    state.counters["growth"] = median_of(growths);
}
BENCHMARK(BM_GarbagePassGrowth)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
