/*
 * Runs one turn at a time: work out how long to wait, poll the sources' descriptors, let the
 * sources progress, fire the due timers, then close the gaps in both lists. The lists hold plain
 * pointers that the loop does not own, so a source or timer must be removed before it dies.
 * Removal during a turn only empties a slot, and additions go to the end, which keeps the indices
 * of a running walk valid.
 */
#include "platform/runloop/RunLoop.h"

#include "platform/runloop/RepeatingTimer.h"
#include "platform/runloop/RunLoopSource.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform {

namespace {

double systemClock()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

RunLoop::ClockSource s_clock = &systemClock;

} // namespace

double RunLoop::now()
{
    return s_clock();
}

void RunLoop::setClockSource(ClockSource source)
{
    s_clock = source ? source : &systemClock;
}

void RunLoop::addSource(RunLoopSource* source)
{
    if (source && std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void RunLoop::removeSource(RunLoopSource* source)
{
    // Erasing here would shift the entries under a walk in pollSources and pair sources with the
    // wrong poll results; compact drops the empty slot at the end of the turn.
    std::replace(m_sources.begin(), m_sources.end(), source, static_cast<RunLoopSource*>(nullptr));
}

void RunLoop::addTimer(RepeatingTimer* timer)
{
    if (timer && std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end())
        m_timers.push_back(timer);
}

void RunLoop::removeTimer(RepeatingTimer* timer)
{
    std::replace(m_timers.begin(), m_timers.end(), timer, static_cast<RepeatingTimer*>(nullptr));
}

bool RunLoop::hasSources() const
{
    return std::any_of(m_sources.begin(), m_sources.end(), [](auto* s) { return s != nullptr; });
}

bool RunLoop::hasTimers() const
{
    return std::any_of(m_timers.begin(), m_timers.end(), [](auto* t) { return t != nullptr; });
}

double RunLoop::waitTime(double maxWait) const
{
    double wait = std::max(0.0, maxWait);
    const double t = now();
    // An overdue timer counts as 0, not as a negative wait. With maxWait 0.016 and a timer due in
    // 0.005 the wait becomes 0.005.
    for (const RepeatingTimer* timer : m_timers)
        if (timer)
            wait = std::min(wait, std::max(0.0, timer->nextFire() - t));
    // A negative due time means none; without this test it would be clamped to 0 and the loop
    // would never sleep.
    for (const RunLoopSource* source : m_sources)
        if (source && source->dueTime() >= 0.0)
            wait = std::min(wait, std::max(0.0, source->dueTime() - t));
    return wait;
}

void RunLoop::runOnce(double maxWait)
{
    pollSources(waitTime(maxWait));
    fireTimers();
    compact(m_sources);
    compact(m_timers);
}

void RunLoop::pollSources(double wait)
{
    // Sources added during this turn wait for the next one.
    const size_t count = m_sources.size();
    std::vector<pollfd> fds;
    fds.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const RunLoopSource* s = m_sources[i];
        const int fd = s ? s->pollDescriptor() : -1;
        // An empty slot still gets an entry, so that fds[i] belongs to m_sources[i]; poll skips
        // negative descriptors.
        fds.push_back(pollfd{ fd, static_cast<short>(fd >= 0 ? s->pollEvents() : 0), 0 });
    }
    // Rounded up, since a wait of 0.4 ms cut to 0 would make the loop spin until the timer is due.
    const int timeoutMs = static_cast<int>(std::ceil(wait * 1000.0));
    const bool anyDescriptor = std::any_of(fds.begin(), fds.end(), [](const pollfd& p) { return p.fd >= 0; });
    if (anyDescriptor) {
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR)
            for (pollfd& p : fds)
                p.revents = 0;
    } else if (timeoutMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    }
    // Read again after the wait, so that sources see what came due during it.
    const double t = now();
    // Each slot is read only when its turn comes, because an earlier progress may have emptied it
    // or made the vector reallocate.
    for (size_t i = 0; i < count; ++i)
        if (RunLoopSource* s = m_sources[i])
            s->progress(fds[i].fd >= 0 ? fds[i].revents : 0, t);
}

void RunLoop::fireTimers()
{
    const double t = now();
    // Fixed before the first fire, so a timer added by an action waits for the next turn.
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count; ++i)
        if (RepeatingTimer* timer = m_timers[i])
            timer->fireIfDue(t);
}

template <class T>
void RunLoop::compact(std::vector<T*>& list)
{
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

} // namespace platform
