#include "platform/runloop/RepeatingTimer.h"

#include "platform/runloop/RunLoop.h"

namespace platform {

RepeatingTimer::RepeatingTimer(RunLoop& loop, double interval, std::function<void()> action)
    : m_loop(loop), m_interval(interval > 0.0 ? interval : 0.0), m_nextFire(RunLoop::now() + m_interval),
      m_action(std::move(action))
{
    m_loop.addTimer(this);
}

RepeatingTimer::~RepeatingTimer()
{
    m_loop.removeTimer(this);
}

bool RepeatingTimer::fireIfDue(double now)
{
    if (now < m_nextFire)
        return false;
    m_nextFire += m_interval;
    if (m_nextFire <= now)
        m_nextFire = now + m_interval;
    // The action may destroy this timer (the view replaces its timer from
    // inside a frame), so it runs from a copy and nothing of the timer is
    // touched afterwards. The copy is of a small capture and does not allocate.
    const std::function<void()> action = m_action;
    action();
    return true;
}

} // namespace platform
