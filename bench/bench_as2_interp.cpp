// The ActionScript interpreter on loops of about 10^6 actions: arithmetic on
// a register, a variable read and written by name, and a call of a script
// function per turn. Each reports ns per action and heap allocations per
// action after a first run has grown the stack and the tables.
//
// Figures to reach: the arithmetic and register loop allocates nothing
// (allocs_per_action 0) and costs under 100 times the same turns written as
// a plain C++ loop (over_plain_loop, both timed in turn in thread CPU time);
// ns per action reported for all three.

#include "CountedLoop.h"
#include "HeapCounter.h"
#include "ThreadClock.h"

#include "packkit/ActionAssembler.h"
#include "support/MemoryFile.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_object.h"
#include "swfplayer/player.h"
#include "swfplayer/swfplayer_stream.h"

#include <benchmark/benchmark.h>

using namespace swfplayer;
using packkit::ActionAssembler;

namespace {

constexpr int ACTIONS = 1000000;

struct interpreter
{
    interpreter() : env(owner.get_ptr()), target(new as_object(owner.get_ptr())) { env.set_target(target.get_ptr()); }
    void read(const ActionAssembler& code)
    {
        testsupport::MemoryFile file(code.bytes());
        stream in(file.file());
        block.read(&in);
    }

    smart_ptr<player> owner = new player(nullptr);
    as_environment env;
    smart_ptr<as_object> target;
    action_buffer block;
};

// Each timed run of the loop is followed by between_runs (untimed). Answers
// the timed runs' thread CPU nanoseconds per action.
template <class untimed>
double run_loop(benchmark::State& state, const ActionAssembler& setup, const ActionAssembler& body, int body_actions,
                untimed between_runs)
{
    interpreter it;
    int actions = 0;
    ActionAssembler code = setup;
    code.raw(benchsupport::counted_loop(body, body_actions, ACTIONS, &actions).bytes());
    it.read(code);
    // The first run grows the stack and the tables; the second is counted.
    it.block.execute(&it.env);
    it.env.set_stack_size(0);
    const long before = benchsupport::heapAllocations();
    it.block.execute(&it.env);
    state.counters["allocs_per_action"] = double(benchsupport::heapAllocations() - before) / actions;
    double seconds = 0;
    for (auto _ : state) {
        const double start = benchsupport::threadSeconds();
        it.env.set_stack_size(0);
        it.block.execute(&it.env);
        seconds += benchsupport::threadSeconds() - start;
        state.PauseTiming();
        between_runs();
        state.ResumeTiming();
    }
    const double ns_per_action = seconds * 1e9 / (double(actions) * double(state.iterations()));
    state.counters["ns_per_action"] = ns_per_action;
    return ns_per_action;
}

void run_loop(benchmark::State& state, const ActionAssembler& setup, const ActionAssembler& body, int body_actions)
{
    run_loop(state, setup, body, body_actions, [] {});
}

// The arithmetic turn and the loop's count as a developer would write them
// in C++: a counter and r1 = r1 * 2 - r1 + 3 / 3.
double plain_turns(int turns)
{
    double counter = 0;
    double r1 = 1;
    do {
        r1 = r1 * 2 - r1 + 3.0 / 3.0;
        counter = counter + 1;
    } while (counter < turns);
    return r1;
}

// r1 = r1 * 2 - r1 + 3 / 3: arithmetic and registers only, beside the same
// turns in plain C++, timed after each run so that the two share the load.
void BM_ArithmeticAndRegisters(benchmark::State& state)
{
    const int turn_actions = benchsupport::ARITHMETIC_TURN_ACTIONS + 6;
    const int turns = ACTIONS / turn_actions;
    double plain_seconds = 0;
    const double ns_per_action = run_loop(state, ActionAssembler().pushInt(1).storeRegister(1).pop(),
                                          benchsupport::arithmetic_turn(), benchsupport::ARITHMETIC_TURN_ACTIONS, [&] {
                                              const double start = benchsupport::threadSeconds();
                                              benchmark::DoNotOptimize(plain_turns(turns));
                                              plain_seconds += benchsupport::threadSeconds() - start;
                                          });
    const double plain_ns = plain_seconds * 1e9 / (double(turns) * turn_actions * double(state.iterations()));
    state.counters["plain_ns_per_action"] = plain_ns;
    state.counters["over_plain_loop"] = ns_per_action / plain_ns;
}
BENCHMARK(BM_ArithmeticAndRegisters)->Unit(benchmark::kMillisecond);

// x = x + 1 by name, on the target's members.
void BM_VariableReadAndWrite(benchmark::State& state)
{
    const ActionAssembler setup = ActionAssembler().pushString("x").pushInt(0).setVariable();
    const ActionAssembler body = ActionAssembler()
                                     .pushString("x")
                                     .pushString("x")
                                     .getVariable()
                                     .pushInt(1)
                                     .action(ActionAssembler::ADD)
                                     .setVariable();
    run_loop(state, setup, body, 6);
}
BENCHMARK(BM_VariableReadAndWrite)->Unit(benchmark::kMillisecond);

// f(r0) with f(a) { return a + 1; }: the call and the body's 4 actions.
void BM_ScriptFunctionCall(benchmark::State& state)
{
    const ActionAssembler setup = ActionAssembler()
                                      .defineFunction("f", { "a" })
                                      .pushString("a")
                                      .getVariable()
                                      .pushInt(1)
                                      .action(ActionAssembler::ADD)
                                      .ret()
                                      .endFunction();
    const ActionAssembler body =
        ActionAssembler().pushRegister(0).pushInt(1).pushString("f").action(ActionAssembler::CALL_FUNCTION).pop();
    run_loop(state, setup, body, 5 + 5);
}
BENCHMARK(BM_ScriptFunctionCall)->Unit(benchmark::kMillisecond);

} // namespace
