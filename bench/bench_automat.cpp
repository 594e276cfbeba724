// Steps of a script object running a 20-state automat whose entry actions and
// conditions call script functions, as the world, the pad and the skater do
// every fixed step. Every heap allocation is counted: a step must make none.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/automat/Automat.h"
#include "Game/automat/Bytecode.h"
#include "support/AutomatAssembler.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> s_allocations{0};

void* CountedAllocation(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr int kNumStates = 20;
constexpr int kStepMs = 33;
constexpr engine::s32 kAutomatId = 1;

Code N(float value)
{
    return Code::Number(value);
}

Code S(const char* text)
{
    return Code::Text(text);
}

// A ring of states: each entry counts and draws a number; each state waits
// one step (its state time is 0 on entry), tests a condition that never
// fires and then moves on.
void InstallRing()
{
    static char names[kNumStates][16];
    AutomatAssembler automat("ring");
    for (int i = 0; i < kNumStates; ++i) {
        std::snprintf(names[i], sizeof names[i], i == 0 ? "entry" : "state%d", i);
        automat.State(names[i]);
    }
    for (int i = 0; i < kNumStates; ++i) {
        automat.Action(i, Code::Fn("Inc", {S("steps")}));
        automat.Action(i, Code::Fn("Set", {S("roll"), Code::Fn("Rand", {N(0), N(6)})}));
        automat.Transition(i, 0, Code::Fn("IsInState", {Code::Fn("GetThis"), S("nowhere")}));
        automat.Transition(i, (i + 1) % kNumStates,
                           Code::Binary(Bytecode::kAnd,
                                        Code::Binary(Bytecode::kGreater, Code::Fn("GetStateTime"), N(0)),
                                        Code::Unary(Bytecode::kNot, Code::Fn("IsGamePaused"))));
    }
    automat.Install(kAutomatId);
}

void BM_AutomatStep(benchmark::State& state)
{
    InstallRing();
    {
        SkateScriptWrapper object;
        object.SetAutomatVariable("steps", 0);
        object.LoadAutomat(kAutomatId, false);
        // One lap resolves every call site.
        for (int i = 0; i < 2 * kNumStates; ++i)
            object.Update(kStepMs);

        const long before = s_allocations.load();
        for (auto _ : state)
            object.Update(kStepMs);
        const long allocations = s_allocations.load() - before;

        state.SetItemsProcessed(state.iterations());
        state.counters["allocations"] = static_cast<double>(allocations);
        if (allocations != 0)
            state.SkipWithError("a step allocated");
        if (object.Variables().FindNamed("steps")->AsFloat() < static_cast<float>(kNumStates))
            state.SkipWithError("the automat did not run");
    }
    Automat::DestroyMgr();
}
BENCHMARK(BM_AutomatStep);

} // namespace
