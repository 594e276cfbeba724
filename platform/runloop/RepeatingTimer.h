#pragma once
// A repeating timer of the run loop: it fires its action every interval
// seconds. Fires missed while the loop was busy are dropped, not caught up.

#include <functional>

namespace platform {

class RunLoop;

class RepeatingTimer
{
public:
    RepeatingTimer(RunLoop& loop, double interval, std::function<void()> action);
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    double interval() const { return m_interval; }
    double nextFire() const { return m_nextFire; }
    // Fires the action when due; false when it was not.
    bool fireIfDue(double now);

private:
    RunLoop& m_loop;
    double m_interval;
    double m_nextFire;
    std::function<void()> m_action;
};

} // namespace platform
