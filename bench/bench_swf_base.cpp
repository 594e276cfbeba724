// The Flash player's string-keyed hash and string against the standard
// library on the same workloads: building a member table, looking members up,
// and copying strings short enough to stay inline and long enough not to.

#include "base/hash.h"
#include "base/string_hash_functor.h"
#include "base/tu_string.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

using namespace swfplayer;

namespace {

constexpr int KEY_COUNT = 1000;

// Member-like names, a mix of inline-sized and heap-sized texts.
std::vector<std::string> make_names()
{
    std::vector<std::string> names;
    for (int i = 0; i < KEY_COUNT; ++i)
        names.push_back((i % 2 ? "m_" : "movie_clip_instance_") + std::to_string(i));
    return names;
}

const std::vector<std::string>& std_keys()
{
    static const std::vector<std::string> keys = make_names();
    return keys;
}

const std::vector<tu_string>& tu_keys()
{
    static const std::vector<tu_string> keys = [] {
        std::vector<tu_string> out;
        for (const std::string& name : std_keys())
            out.emplace_back(name.c_str());
        return out;
    }();
    return keys;
}

using tu_table = hash<tu_string, int, string_hash_functor>;
using std_table = std::unordered_map<std::string, int>;

// The inserts alone: each table is emptied and sized for every key outside
// the timed part (the player's table keeps its entries in one block, the
// standard map one node per entry), so the figure does not depend on how the
// heap hands a large block back and forth.
void BM_HashInsert(benchmark::State& state)
{
    tu_table table;
    for (auto _ : state) {
        state.PauseTiming();
        table.clear();
        table.set_raw_capacity(2 * KEY_COUNT);
        state.ResumeTiming();
        int i = 0;
        for (const tu_string& key : tu_keys())
            table.add(key, i++);
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}
BENCHMARK(BM_HashInsert);

void BM_UnorderedMapInsert(benchmark::State& state)
{
    std_table table;
    for (auto _ : state) {
        state.PauseTiming();
        table.clear();
        table.reserve(KEY_COUNT);
        state.ResumeTiming();
        int i = 0;
        for (const std::string& key : std_keys())
            table.emplace(key, i++);
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}
BENCHMARK(BM_UnorderedMapInsert);

void BM_HashLookup(benchmark::State& state)
{
    tu_table table;
    int i = 0;
    for (const tu_string& key : tu_keys())
        table.add(key, i++);
    for (auto _ : state) {
        long sum = 0;
        for (const tu_string& key : tu_keys()) {
            int value = 0;
            table.get(key, &value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}
BENCHMARK(BM_HashLookup);

void BM_UnorderedMapLookup(benchmark::State& state)
{
    std_table table;
    int i = 0;
    for (const std::string& key : std_keys())
        table.emplace(key, i++);
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& key : std_keys())
            sum += table.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}
BENCHMARK(BM_UnorderedMapLookup);

// Argument: text length (10 stays inline in both, 40 goes to the heap in both).
void BM_TuStringCopy(benchmark::State& state)
{
    const tu_string source(std::string(state.range(0), 'x').c_str());
    for (auto _ : state) {
        tu_string copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(BM_TuStringCopy)->Arg(10)->Arg(40);

void BM_StdStringCopy(benchmark::State& state)
{
    const std::string source(state.range(0), 'x');
    for (auto _ : state) {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(BM_StdStringCopy)->Arg(10)->Arg(40);

} // namespace
