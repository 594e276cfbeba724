#pragma once
// The application's frame clock: measures each frame's real duration and
// counts how many fixed game steps of 1000 / fps ms fall due. At full speed a
// frame always takes 1 to 4 steps, whatever the real time; in slow motion a
// frame takes 0 to 4 and the unused remainder carries into the next frame.
// Only the count matters: the frame runs one update pass with the fixed step
// and the world repeats its skater steps that many times.

#include "EngineTypes.h"

class FrameStepCounter
{
public:
    static constexpr int kHistorySize = 20;
    static constexpr engine::f32 kMaxFrameTime = 0.2f; // seconds
    static constexpr int kMaxSteps = 4;
    // Below this factor the game runs in slow motion.
    static constexpr engine::f32 kSlowMotionThreshold = 0.9f;

    FrameStepCounter() { FlushHistory(); }

    // Starts counting from `now` (ms of the real-time clock) at `fps` steps per second.
    void Start(engine::u32 now, int fps);
    // Measures the frame ending at `now` and returns the steps due.
    int Advance(engine::u32 now, engine::f32 slowMotion);

    // Every history entry becomes -1 and the ring restarts at entry 0.
    void FlushHistory();

    int GetFps() const { return m_fps; }
    int GetStepMs() const { return 1000 / m_fps; }
    engine::u32 GetLastTime() const { return m_lastTime; }
    // The last frame's duration in seconds, at most kMaxFrameTime.
    engine::f32 GetFrameTime() const { return m_frameTime; }
    // The measured durations, unclamped, in a ring.
    const engine::f32* GetHistory() const { return m_history; }
    int GetHistoryIndex() const { return m_historyIndex; }

private:
    void Measure(engine::u32 now);
    int CountFullSpeed(engine::u32 now);
    int CountSlowMotion(engine::u32 now, engine::f32 slowMotion);

    int m_fps = 30;
    engine::u32 m_lastTime = 0;
    engine::f32 m_frameTime = 0.0f;
    engine::f32 m_history[kHistorySize];
    int m_historyIndex = 0;
};
