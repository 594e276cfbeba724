// The ActionScript interpreter on loops of about 10^6 actions: arithmetic on
// a register, a variable read and written by name, and a call of a script
// function per turn. Each reports ns per action and heap allocations per
// action after a first run has grown the stack and the tables.
//
// Figure to reach: the arithmetic and register loop allocates nothing
// (allocs_per_action 0); ns per action reported for all three.

#include "CountedLoop.h"
#include "HeapCounter.h"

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

void run_loop(benchmark::State& state, const ActionAssembler& setup, const ActionAssembler& body, int body_actions)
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
    for (auto _ : state) {
        it.env.set_stack_size(0);
        it.block.execute(&it.env);
    }
    state.counters["ns_per_action"] = benchmark::Counter(double(actions) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// r1 = r1 * 2 - r1 + 3 / 3: arithmetic and registers only.
void BM_ArithmeticAndRegisters(benchmark::State& state)
{
    run_loop(state, ActionAssembler().pushInt(1).storeRegister(1).pop(), benchsupport::arithmetic_turn(),
             benchsupport::ARITHMETIC_TURN_ACTIONS);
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
