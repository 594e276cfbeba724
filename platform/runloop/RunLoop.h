#pragma once
// The main thread's run loop: it waits on the sockets of its sources until
// the next timer is due, lets the sources progress and fires the timers.
// Sources and timers may add or remove themselves or others from inside their
// callbacks; removed ones are not called again.

#include <vector>

namespace platform {

class RepeatingTimer;
class RunLoopSource;

class RunLoop
{
public:
    RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Seconds, never going back.
    static double now();
    // Replaceable so that a run can go by a virtual clock; null restores
    // the system's monotonic clock.
    using ClockSource = double (*)();
    static void setClockSource(ClockSource source);

    void addSource(RunLoopSource* source);
    void removeSource(RunLoopSource* source);
    void addTimer(RepeatingTimer* timer);
    void removeTimer(RepeatingTimer* timer);

    // One turn: waits at most maxWait seconds (less when a timer or a
    // source is due sooner), lets every source progress, then fires the due
    // timers.
    void runOnce(double maxWait);

    bool hasSources() const;
    bool hasTimers() const;

private:
    double waitTime(double maxWait) const;
    void pollSources(double wait);
    void fireTimers();
    template <class T>
    static void compact(std::vector<T*>& list);

    std::vector<RunLoopSource*> m_sources;
    std::vector<RepeatingTimer*> m_timers;
};

} // namespace platform
