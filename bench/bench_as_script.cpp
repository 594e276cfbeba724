// A menu-like script loop of 10^4 turns: each turn reads a member of an
// object, the root clip's _x and a child clip's _alpha, calls a script
// function and the natives indexOf, substr and Math.floor, and builds a
// 100-character string by ten concatenations. Beside it, in the same
// program, the arithmetic loop of bench_as2_interp.
//
// Figures to reach: at most 150 ns per action on average ("ns_per_action"; a
// menu's few thousand actions a frame stay under 1 ms), at most one
// allocation per string produced ("allocs_per_string" <= 1), and within 3x
// the arithmetic action ("script_over_arithmetic" <= 3).

#include "CountedLoop.h"
#include "HeapCounter.h"
#include "MemoryMovie.h"
#include "ThreadClock.h"

#include "packkit/ActionAssembler.h"
#include "packkit/SwfTimeline.h"
#include "support/MemoryFile.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/character.h"
#include "swfplayer/root.h"
#include "swfplayer/swfplayer_stream.h"

#include <benchmark/benchmark.h>

using namespace swfplayer;
using A = packkit::ActionAssembler;
namespace tags = packkit::swftags;

namespace {

constexpr int TURNS = 10000;
// Strings a turn produces: ten concatenations and one substr.
constexpr int STRINGS_PER_TURN = 11;

// A root movie holding an empty clip named "clip"; blocks run in the root
// clip's environment.
struct menu_movie : benchsupport::MemoryMovie
{
    menu_movie() : MemoryMovie(clip_movie()) { standard_method_map_init(); }
    ~menu_movie() { clear_standard_method_map(); }

    static std::vector<uint8_t> clip_movie()
    {
        packkit::SwfWriter w;
        tags::defineSprite(w, 1, 1, packkit::SwfWriter().showFrame().end());
        tags::placeObject2(w, tags::place(1, 1, "clip"), 8);
        w.showFrame().end();
        return w.finish(8, false);
    }

    action_buffer read(const A& code)
    {
        testsupport::MemoryFile file(code.bytes());
        stream in(file.file());
        action_buffer block;
        block.read(&in);
        return block;
    }
    as_environment* env() { return instance->get_root_movie()->get_environment(); }
};

// o = {v: 1}; function f(a) { return a + 1; }
A menu_setup()
{
    return A()
        .pushString("o")
        .pushString("v")
        .pushInt(1)
        .pushInt(1)
        .action(A::INIT_OBJECT)
        .setVariable()
        .defineFunction("f", { "a" })
        .pushString("a")
        .getVariable()
        .pushInt(1)
        .action(A::ADD)
        .ret()
        .endFunction();
}

// Reads, calls and a 100-character string; 71 actions, 4 of them in f.
A menu_turn(int* actions)
{
    A body;
    body.pushString("o").getVariable().pushString("v").action(A::GET_MEMBER).pop();
    body.pushString("_x").getVariable().pop();
    body.pushString("clip").getVariable().pushString("_alpha").action(A::GET_MEMBER).pop();
    body.pushRegister(0).pushInt(1).pushString("f").action(A::CALL_FUNCTION).pop();
    body.pushString("b").pushInt(1).pushString("abcabc").pushString("indexOf").action(A::CALL_METHOD).pop();
    body.pushInt(2).pushInt(1).pushInt(2).pushString("abcdef").pushString("substr").action(A::CALL_METHOD).pop();
    body.pushDouble(2.5).pushInt(1).pushString("Math").getVariable().pushString("floor").action(A::CALL_METHOD).pop();
    body.pushString("").storeRegister(1).pop();
    for (int i = 0; i < 10; ++i)
        body.pushRegister(1).pushString("0123456789").action(A::ADD2).storeRegister(1).pop();
    *actions = 5 + 3 + 5 + (5 + 4) + 6 + 7 + 7 + 3 + 10 * 5;
    return body;
}

struct timed_loop
{
    action_buffer block;
    int actions = 0;
};

timed_loop make_loop(menu_movie& menu, const A& setup, const A& turn, int turn_actions)
{
    timed_loop loop;
    A code = setup;
    code.raw(benchsupport::counted_loop(turn, turn_actions, TURNS * (turn_actions + 6), &loop.actions).bytes());
    loop.block = menu.read(code);
    return loop;
}

// CPU seconds for one run of the loop (the machine may be loaded).
double run_once(menu_movie& menu, timed_loop& loop)
{
    menu.env()->set_stack_size(0);
    const double start = benchsupport::threadSeconds();
    loop.block.execute(menu.env());
    return benchsupport::threadSeconds() - start;
}

void BM_MenuScript(benchmark::State& state)
{
    menu_movie menu;
    int turn_actions = 0;
    const A turn = menu_turn(&turn_actions);
    timed_loop script = make_loop(menu, menu_setup(), turn, turn_actions);
    timed_loop plain = make_loop(menu, A().pushInt(1).storeRegister(1).pop(), benchsupport::arithmetic_turn(),
                                 benchsupport::ARITHMETIC_TURN_ACTIONS);
    // The first runs grow the stack and the tables; the second is counted.
    run_once(menu, script);
    run_once(menu, plain);
    const long before = benchsupport::heapAllocations();
    run_once(menu, script);
    state.counters["allocs_per_string"] =
        double(benchsupport::heapAllocations() - before) / (double(TURNS) * STRINGS_PER_TURN);
    double script_seconds = 0;
    double plain_seconds = 0;
    for (auto _ : state) {
        script_seconds += run_once(menu, script);
        plain_seconds += run_once(menu, plain);
    }
    const double script_ns = script_seconds * 1e9 / (double(script.actions) * double(state.iterations()));
    const double plain_ns = plain_seconds * 1e9 / (double(plain.actions) * double(state.iterations()));
    state.counters["ns_per_action"] = script_ns;
    state.counters["arithmetic_ns_per_action"] = plain_ns;
    state.counters["script_over_arithmetic"] = script_ns / plain_ns;
}
BENCHMARK(BM_MenuScript)->Unit(benchmark::kMillisecond);

} // namespace
