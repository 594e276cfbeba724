#pragma once
// The two figures of the frame benchmarks: the time of a frame on the
// recording driver (its records cleared after each frame, outside nothing
// else), and the heap allocations of a steady frame.

#include "HeapCounter.h"

#include "support/RecordingVideoDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace benchsupport {

// Runs frame() for each turn of the state: `ms_per_frame`.
template <class Frame>
void TimeRecordedFrames(benchmark::State& state, testsupport::RecordingVideoDriver& driver, Frame frame)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        driver.clearRecords();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ms_per_frame"] = seconds * 1e3 / double(state.iterations());
}

// Runs frame() for each turn of the state: `allocs_per_frame`.
template <class Frame>
void CountFrameAllocations(benchmark::State& state, Frame frame)
{
    const long allocations = heapAllocations();
    for (auto _ : state)
        frame();
    state.counters["allocs_per_frame"] = double(heapAllocations() - allocations) / double(state.iterations());
}

} // namespace benchsupport
