// One garbage pass of a player: marking what the global object reaches and
// sweeping unreachable cycles.
//
// Figure to reach: a pass over 10,000 objects, a fifth of them in
// unreachable two-object cycles, is linear: BM_GarbagePass/20000 costs at
// most 2.2x BM_GarbagePass/10000 (ms per pass; compare the "ns_per_object"
// counters, which may differ by at most 10%).

#include "swfplayer/as_object.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"

#include <benchmark/benchmark.h>

#include <cstdio>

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

void BM_GarbagePass(benchmark::State& state)
{
    const int objects = int(state.range(0));
    smart_ptr<player_context> context = new player_context;
    smart_ptr<player> owner = new player(context.get_ptr());
    add_reachable(owner.get_ptr(), objects * 4 / 5);
    for (auto _ : state) {
        state.PauseTiming();
        add_unreachable_pairs(owner.get_ptr(), objects / 10);
        state.ResumeTiming();
        owner->set_as_garbage();
        owner->clear_garbage();
    }
    state.counters["ns_per_object"] = benchmark::Counter(double(objects) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GarbagePass)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
