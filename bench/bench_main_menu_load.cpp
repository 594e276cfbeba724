// The main menu's loading on the generated pack: entering the state (its
// loading screen and step 0) and the 22 steps after it, one a frame, in
// English, on an application started over a driver without GPU. Each step
// runs in one loading frame; on the phone, some 30 times slower, the
// loading runs at 10 frames a second.
//
// Figures to reach (Release build): the 23 steps together at most 60 ms
// (`total_ms`), none above 10 ms (`slowest_step_ms`, the largest of the
// steps' median times; `slowest_step` names it).

#include "Game/States/GSMainMenu.h"
#include "StartedGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using benchsupport::StartedGame;

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The median of a step's times over the runs: one slow frame of a loaded
// machine is not the step's cost.
double Median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

void BM_MainMenuLoading(benchmark::State& state)
{
    StartedGame game;
    std::vector<std::vector<double>> stepTimes;
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        game.states().popState(); // the last run's menu goes before the clock starts
        auto* menu = new GSMainMenu();
        auto start = std::chrono::steady_clock::now();
        game.states()._switchState(menu); // enters: step 0
        for (size_t step = 0; !menu->IsLoaded(); ++step) {
            if (step > 0) {
                start = std::chrono::steady_clock::now();
                menu->update(&game.states());
            }
            const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
            if (stepTimes.size() <= step)
                stepTimes.resize(step + 1);
            stepTimes[step].push_back(ms);
            total += ms;
        }
        ++runs;
    }
    double slowest = 0.0;
    size_t slowestStep = 0;
    for (size_t step = 0; step < stepTimes.size(); ++step) {
        const double median = Median(stepTimes[step]);
        if (median > slowest) {
            slowest = median;
            slowestStep = step;
        }
    }
    state.counters["total_ms"] = total / runs;
    state.counters["slowest_step_ms"] = slowest;
    state.counters["slowest_step"] = static_cast<double>(slowestStep);
}
BENCHMARK(BM_MainMenuLoading)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
