#pragma once
// The engine clock: real time, and a virtual time that runs at a settable
// speed and can be stopped (nested) and restarted. Virtual time advances only
// at ticks, so every reader in one frame sees the same value.

#include "EngineTypes.h"

namespace engine {
namespace os {

class Timer
{
public:
    // Wall-clock milliseconds, wrapping at 32 bits. Replaceable so that tests
    // can drive the clock.
    using RealTimeSource = u32 (*)();

    // Null restores the system clock (gettimeofday).
    static void setRealTimeSource(RealTimeSource source);

    static u32 getRealTime();
    static void initTimer();
    static void tick();

    static u32 getTime();
    static void setTime(u32 time);

    static void stopTimer();
    static void startTimer();
    static bool isStopped();

    // Negative speeds are stored as 0.
    static void setSpeed(f32 speed);
    static f32 getSpeed();

    // Back to the state the process starts in: the system clock, speed 1,
    // running, every time and the tick count 0. Tests that share a process
    // start from it.
    static void reset();

    static u32 StaticTime; // real time at the last tick
    static u32 StartRealTime; // real time at which the current run began
    static u32 LastVirtualTime; // virtual time at that moment
    static f32 VirtualTimerSpeed;
    static s32 VirtualTimerStopCounter; // the clock runs only while it is 0
    static u32 TickCount; // ticks since start; stamps per-frame state
};

} // namespace os
} // namespace engine
