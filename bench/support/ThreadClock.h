#pragma once
// The CPU time of the calling thread, for figures that must hold on a loaded
// machine: time the thread waited for a core is not counted.

#include <ctime>

namespace benchsupport {

inline double threadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

} // namespace benchsupport
