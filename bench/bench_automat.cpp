// Steps of a script object running a 20-state automat whose entry actions and
// conditions call script functions, as the world, the pad and the skater do
// every fixed step. Every heap allocation is counted: a step must make none.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/automat/Automat.h"
#include "Game/automat/Bytecode.h"
#include "HeapCounter.h"
#include "packkit/AutomatAssembler.h"
#include "support/InstallAutomat.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using packkit::AutomatAssembler;
using packkit::Code;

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
        automat.Action(i, Code::Fn("Inc", { S("steps") }));
        automat.Action(i, Code::Fn("Set", { S("roll"), Code::Fn("Rand", { N(0), N(6) }) }));
        automat.Transition(i, 0, Code::Fn("IsInState", { Code::Fn("GetThis"), S("nowhere") }));
        automat.Transition(i, (i + 1) % kNumStates,
                           Code::Binary(Bytecode::kAnd,
                                        Code::Binary(Bytecode::kGreater, Code::Fn("GetStateTime"), N(0)),
                                        Code::Unary(Bytecode::kNot, Code::Fn("IsGamePaused"))));
    }
    testsupport::InstallAutomat(kAutomatId, automat);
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

        const long before = benchsupport::heapAllocations();
        for (auto _ : state)
            object.Update(kStepMs);
        const long allocations = benchsupport::heapAllocations() - before;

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
