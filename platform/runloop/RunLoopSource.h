#pragma once
// Something the run loop waits on between frames: a socket to watch and a
// time by which it must hear from it.

namespace platform {

class RunLoopSource
{
public:
    virtual ~RunLoopSource() = default;
    // The descriptor to poll and the poll events wanted; -1 for none yet
    // (the source is then only asked to progress).
    virtual int pollDescriptor() const = 0;
    virtual short pollEvents() const = 0;
    // Called once per loop turn with what poll reported (0 when nothing did)
    // and the loop's monotonic time in seconds.
    virtual void progress(short revents, double now) = 0;
    // The loop time by which the source must progress even if its socket
    // stays quiet (a timer of its own); negative for none.
    virtual double dueTime() const { return -1.0; }
};

} // namespace platform
