// The ActionScript value and member look-ups on the paths every script step
// takes: copying and converting values, reading a member down a prototype
// chain, and reading a variable that lives in an outer call's frame.
//
// Figure to reach: one level of a member look-up down the chain (the built-in
// map probe and the object's own table probe) costs at most 2x a plain
// look-up of the same tu_stringi in a landed hash (BM_HashLookupSameKey),
// read as ns per level from BM_ProtoChainLookup's "per_level" counter.

#include "swfplayer/as_environment.h"
#include "swfplayer/as_object.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace swfplayer;

namespace {

constexpr int CHAIN_DEPTH = 3;
constexpr int MEMBERS_PER_OBJECT = 12;

void fill_members(as_object* object, const char* prefix)
{
    for (int i = 0; i < MEMBERS_PER_OBJECT; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s_member%d", prefix, i);
        object->set_member(name, as_value(i));
    }
}

void BM_ValueCopy(benchmark::State& state)
{
    smart_ptr<as_object> object = new as_object(nullptr);
    const as_value sources[] = { as_value(1.5), as_value("short text"), as_value(object.get_ptr()) };
    const as_value& source = sources[state.range(0)];
    as_value target;
    for (auto _ : state) {
        target = source;
        benchmark::DoNotOptimize(&target);
    }
}
BENCHMARK(BM_ValueCopy)->Arg(0)->Arg(1)->Arg(2)->ArgNames({ "number_text_object" });

void BM_NumberToText(benchmark::State& state)
{
    const as_value value(1.0 / 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.to_tu_string().c_str());
}
BENCHMARK(BM_NumberToText);

void BM_TextToNumber(benchmark::State& state)
{
    const as_value value("12.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(value.to_number());
}
BENCHMARK(BM_TextToNumber);

// The baseline: the same mixed-case key in a member-sized table.
void BM_HashLookupSameKey(benchmark::State& state)
{
    as_object::member_table table;
    for (int i = 0; i < MEMBERS_PER_OBJECT; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level2_member%d", i);
        table.add(name, as_value(i));
    }
    const tu_stringi key("Level2_Member7");
    as_value result;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.get(key, &result));
    }
}
BENCHMARK(BM_HashLookupSameKey);

// The member sits on the last of three objects; the name differs in case.
void BM_ProtoChainLookup(benchmark::State& state)
{
    standard_method_map_init();
    {
        smart_ptr<player_context> context = new player_context;
        smart_ptr<player> owner = new player(context.get_ptr());
        as_object* levels[CHAIN_DEPTH];
        for (int i = 0; i < CHAIN_DEPTH; ++i) {
            levels[i] = new as_object(owner.get_ptr());
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "level%d", i);
            fill_members(levels[i], prefix);
            if (i > 0)
                levels[i - 1]->set_proto(levels[i]);
        }
        const tu_stringi key("Level2_Member7");
        as_value result;
        for (auto _ : state) {
            benchmark::DoNotOptimize(levels[0]->get_member(key, &result));
        }
        state.counters["per_level"] = benchmark::Counter(double(state.iterations()) * CHAIN_DEPTH,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    clear_standard_method_map();
}
BENCHMARK(BM_ProtoChainLookup);

// A variable of the outermost of four calls, read from the innermost.
void BM_GetVariableFourFrames(benchmark::State& state)
{
    smart_ptr<player_context> context = new player_context;
    smart_ptr<player> owner = new player(context.get_ptr());
    as_environment env(owner.get_ptr());
    const char* names[] = { "x", "y", "counter", "this", "arguments" };
    for (int frame = 0; frame < 4; ++frame) {
        env.push_barrier();
        if (frame == 0)
            env.add_local("outer_only", as_value(1));
        for (const char* name : names)
            env.add_local(name, as_value(frame));
    }
    const tu_string name("outer_only");
    const array<with_stack_entry> no_with;
    for (auto _ : state)
        benchmark::DoNotOptimize(env.get_variable(name, no_with));
}
BENCHMARK(BM_GetVariableFourFrames);

} // namespace
