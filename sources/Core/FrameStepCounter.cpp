#include "Core/FrameStepCounter.h"

using engine::f32;
using engine::s64;
using engine::u32;

void FrameStepCounter::Start(u32 now, int fps)
{
    m_fps = fps > 0 ? fps : 1;
    m_lastTime = now;
}

int FrameStepCounter::Advance(u32 now, f32 slowMotion)
{
    Measure(now);
    if (slowMotion >= kSlowMotionThreshold)
        return CountFullSpeed(now);
    return CountSlowMotion(now, slowMotion);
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

int FrameStepCounter::CountFullSpeed(u32 now)
{
    const u32 step = static_cast<u32>(GetStepMs());
    // Step boundaries crossed since the last frame, at least one.
    s64 due = static_cast<s64>(now / step) - static_cast<s64>(m_lastTime / step);
    if (due < 1)
        due = 1;
    else if (due > 3)
        due = kMaxSteps;
    m_lastTime = now;
    return static_cast<int>(due);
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
