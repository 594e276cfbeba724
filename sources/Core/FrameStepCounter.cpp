#include "Core/FrameStepCounter.h"

#include <algorithm>

using engine::f32;
using engine::u32;
using engine::u64;

void FrameStepCounter::Start(u32 now, int fps)
{
    m_fps = fps > 0 ? fps : 1;
    m_lastTime = now;
}

int FrameStepCounter::Advance(u32 now, f32 slowMotion)
{
    if (slowMotion < kSlowMotionThreshold) {
        Measure(now);
        return CountSlowMotion(now, slowMotion);
    }
    const int due = CountFullSpeed(now);
    // A frame without a step is no game frame: the time it spent goes to the
    // next frame that steps, whose update pass stands for it.
    if (due > 0) {
        Measure(now);
        m_lastTime = now;
    }
    return due;
}

void FrameStepCounter::FlushHistory()
{
    m_historyIndex = 0;
    for (f32& entry : m_history)
        entry = -1.0f;
}

void FrameStepCounter::Measure(u32 now)
{
    // Unsigned difference: right across the clock's 32-bit wrap.
    const f32 elapsed = static_cast<f32>(now - m_lastTime) / 1000.0f;
    m_history[m_historyIndex] = elapsed;
    m_historyIndex = (m_historyIndex + 1) % kHistorySize;
    m_frameTime = elapsed > kMaxFrameTime ? kMaxFrameTime : elapsed;
}

int FrameStepCounter::CountFullSpeed(u32 now) const
{
    const u64 step = static_cast<u64>(GetStepMs());
    // Step boundaries crossed since the last frame that stepped: its phase
    // within a step plus the time since, which the unsigned difference keeps
    // right across the clock's 32-bit wrap.
    const u64 crossed = (m_lastTime % step + static_cast<u32>(now - m_lastTime)) / step;
    const u64 least = m_pacing == Pacing::StepEveryFrame ? 1 : 0;
    return static_cast<int>(std::clamp<u64>(crossed, least, kMaxSteps));
}

int FrameStepCounter::CountSlowMotion(u32 now, f32 slowMotion)
{
    if (!(slowMotion > 0.0f))
        return 0; // a stopped (or invalid) factor never steps
    const int step = GetStepMs();
    const int due = static_cast<int>(static_cast<f32>(now - m_lastTime) * slowMotion / static_cast<f32>(step));
    if (due <= 0)
        return 0;
    if (due > 3) {
        m_lastTime = now;
        return kMaxSteps;
    }
    // Consume only the real time the steps stand for; the rest carries over.
    // In double: clock values reach 2^32 ms, beyond a float's precision.
    m_lastTime += static_cast<u32>(static_cast<double>(step) * due / slowMotion);
    return due;
}
