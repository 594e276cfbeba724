#pragma once
// The application's frame clock: measures each frame's real duration and
// counts how many fixed game steps of 1000 / fps ms fall due. At full speed a
// frame takes the step boundaries its clock crossed since the last frame that
// stepped, 0 to 4, so the game keeps real time whatever the display's rate;
// in slow motion a frame takes 0 to 4 and the unused remainder carries into
// the next frame. Only the count matters: the frame runs one update pass with
// the fixed step and the world repeats its skater steps that many times; a
// frame without a step only draws.

#include "EngineTypes.h"

class FrameStepCounter
{
public:
    static constexpr int kHistorySize = 20;
    static constexpr engine::f32 kMaxFrameTime = 0.2f; // seconds
    static constexpr int kMaxSteps = 4;
    // Below this factor the game runs in slow motion.
    static constexpr engine::f32 kSlowMotionThreshold = 0.9f;

    // How full-speed frames step.
    enum class Pacing
    {
        // By the clock: the steps due in real time, none on a frame that
        // comes before the next step.
        RealTime,
        // At least one step a frame, as on a display whose frames never come
        // faster than the steps: for runs whose clock moves by a set frame
        // interval, where a frame stands for a step of play.
        StepEveryFrame,
    };

    FrameStepCounter() { FlushHistory(); }

    // Starts counting from `now` (ms of the real-time clock) at `fps` steps per second.
    void Start(engine::u32 now, int fps);
    void SetPacing(Pacing pacing) { m_pacing = pacing; }
    // Measures the frame ending at `now` and returns the steps due.
    int Advance(engine::u32 now, engine::f32 slowMotion);

    // Every history entry becomes -1 and the ring restarts at entry 0.
    void FlushHistory();

    int GetFps() const { return m_fps; }
    int GetStepMs() const { return 1000 / m_fps; }
    Pacing GetPacing() const { return m_pacing; }
    engine::u32 GetLastTime() const { return m_lastTime; }
    // The last measured frame's duration in seconds, at most kMaxFrameTime.
    // At full speed only frames that step are measured, so this is the real
    // time the update pass stands for.
    engine::f32 GetFrameTime() const { return m_frameTime; }
    // The measured durations, unclamped, in a ring.
    const engine::f32* GetHistory() const { return m_history; }
    int GetHistoryIndex() const { return m_historyIndex; }

private:
    void Measure(engine::u32 now);
    int CountFullSpeed(engine::u32 now) const;
    int CountSlowMotion(engine::u32 now, engine::f32 slowMotion);

    int m_fps = 30;
    Pacing m_pacing = Pacing::RealTime;
    engine::u32 m_lastTime = 0;
    engine::f32 m_frameTime = 0.0f;
    engine::f32 m_history[kHistorySize];
    int m_historyIndex = 0;
};
