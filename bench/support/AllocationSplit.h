#pragma once
// Tells a run's one-off allocations (first-time work: a cache filled, a
// sound opened at its first play) from its steady ones. The second half of
// the run gives the steady rate; what the first half made beyond that rate
// is one-off. Dividing a run's whole count by its frames would make a
// one-off count look smaller the longer the run.

#include "HeapCounter.h"

#include <benchmark/benchmark.h>

namespace benchsupport {

class AllocationSplit
{
public:
    explicit AllocationSplit(const benchmark::State& state) : m_half(long(state.max_iterations / 2)) { }

    // After each frame, with the allocations it made.
    void add(long made) { (m_frames++ < m_half ? m_first : m_second) += made; }

    // `oneoff_allocs` (a count for the run) and `allocs_per_frame` (the
    // steady rate).
    void report(benchmark::State& state) const
    {
        const long secondFrames = m_frames - m_half;
        const double steady = secondFrames > 0 ? double(m_second) / double(secondFrames) : 0.0;
        state.counters["oneoff_allocs"] = double(m_first) - steady * double(m_half);
        state.counters["allocs_per_frame"] = steady;
    }

private:
    long m_half;
    long m_frames = 0;
    long m_first = 0;
    long m_second = 0;
};

} // namespace benchsupport
