// Animation track evaluation: the key search alone and getValue of the
// position, rotation and whole-colour kinds over 100 and 10,000 keys, in the
// bound and the stateless form, at times spread over the keys.
//
// The search is binary, so 10,000 keys should cost about twice 100 keys
// (the ratio of their log2); the stateless form within 1.2x the bound one;
// no allocation.

#include "collada/AnimationKeys.h"
#include "collada/AnimationTrackSelection.h"
#include "collada/CAnimationTrack.h"
#include "collada/IAnimationTrackEx.h"
#include "support/AnimationFile.h"
#include "support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace engine;
using namespace engine::collada;
using packkit::bdae::Animation;

namespace {

enum Kind
{
    POSITION,
    ROTATION,
    COLOR
};

constexpr s32 KeySpacingMs = 33;

Animation keysOf(s64 kind, s64 count)
{
    Animation animation;
    animation.target = "node";
    animation.channelType = kind == POSITION ? 1 : kind == ROTATION ? 5 : 21;
    for (s32 k = 0; k < count; ++k) {
        animation.times.push_back(k * KeySpacingMs);
        const float f = float(k % 17) / 17.0f;
        if (kind == POSITION)
            animation.values.insert(animation.values.end(), { f, 2 * f, 3 * f });
        else if (kind == ROTATION)
            animation.values.insert(animation.values.end(), { 0, f, 0, 1 - f });
        else
            animation.valueBytes.insert(animation.valueBytes.end(), { u8(k), u8(2 * k), u8(3 * k), 255 });
    }
    return animation;
}

// Both forms of one kind over count keys, and times spread over them.
struct Evaluation
{
    Evaluation(s64 kind, s64 count)
        : file(std::vector<Animation>{ keysOf(kind, count) }), animation(file.animation(0)),
          bound(animation_track::createAnimationTrack(animation)),
          stateless(animation_track::getAnimationTrackEx(animation))
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<s32> spread(0, s32(count - 1) * KeySpacingMs);
        for (s32& time : times)
            time = spread(random);
    }
    ~Evaluation() { bound->drop(); }

    testsupport::AnimationFile file;
    SAnimation& animation;
    CAnimationTrack* bound;
    IAnimationTrackEx* stateless;
    s32 times[1024];
    alignas(16) u8 value[16] = {};
};

void report(benchmark::State& state, long allocations)
{
    state.counters["ns_per_eval"] =
        benchmark::Counter(f64(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = f64(allocations);
}

void BM_KeySearch(benchmark::State& state)
{
    Evaluation e(POSITION, state.range(0));
    const SSampler& sampler = e.animation.samplers[0];
    u32 i = 0;
    const long before = benchsupport::heapAllocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(locateKey(sampler, e.times[i++ & 1023], true));
    report(state, benchsupport::heapAllocations() - before);
}
BENCHMARK(BM_KeySearch)->ArgName("keys")->Arg(100)->Arg(10000);

// Evaluates at the spread times, one per iteration.
template <class Evaluate>
void measure(benchmark::State& state, Evaluation& e, Evaluate evaluate)
{
    s32 hint = 0;
    u32 i = 0;
    const long before = benchsupport::heapAllocations();
    for (auto _ : state) {
        evaluate(e.times[i++ & 1023], hint);
        benchmark::DoNotOptimize(e.value);
    }
    report(state, benchsupport::heapAllocations() - before);
}

void BM_BoundGetValue(benchmark::State& state)
{
    Evaluation e(state.range(0), state.range(1));
    measure(state, e, [&](s32 time, s32& hint) { e.bound->getValue(time, e.value, hint, true); });
}
BENCHMARK(BM_BoundGetValue)
    ->ArgNames({ "kind", "keys" })
    ->ArgsProduct({ { POSITION, ROTATION, COLOR }, { 100, 10000 } });

void BM_StatelessGetValue(benchmark::State& state)
{
    Evaluation e(state.range(0), state.range(1));
    measure(state, e, [&](s32 time, s32& hint) { e.stateless->getValue(e.animation, time, e.value, hint, true); });
}
BENCHMARK(BM_StatelessGetValue)
    ->ArgNames({ "kind", "keys" })
    ->ArgsProduct({ { POSITION, ROTATION, COLOR }, { 100, 10000 } });

} // namespace
