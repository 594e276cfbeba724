/*
 * Tasks are swapped out under the lock and run without it, so a task may call post without
 * deadlocking, and workers do not wait while tasks run.
 */
#include "platform/runloop/MainThreadQueue.h"
#include "platform/runloop/MainThread.h"

namespace platform {

void MainThreadQueue::post(Task task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

void MainThreadQueue::drain()
{
    MAIN_THREAD_ONLY();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.swap(m_tasks);
    }
    for (Task& task : m_running)
        task();
    m_running.clear();
}

bool MainThreadQueue::empty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.empty();
}

} // namespace platform
