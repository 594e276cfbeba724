#pragma once
// Work that other threads hand to the main thread: a worker posts a function,
// the main thread runs every posted function, in posting order, when it
// drains the queue (once a frame). Functions still queued when the queue dies
// are dropped unrun, so the owner decides what may still happen after it.

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue
{
public:
    using Task = std::function<void()>;

    // Any thread.
    void post(Task task);
    // The main thread: runs what was posted before the call. A task may post
    // again; that one runs at the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Task> m_tasks;
    std::vector<Task> m_running;
};

} // namespace platform
