#pragma once
// A program run as a child process of a test or a test tool: started with
// its arguments and more environment, its output (stdout and stderr)
// appended to a file; waited for until a text shows in a file it writes, or
// until it ends; stopped with TERM, then KILL after a limit, and reaped, at
// destruction at the latest. Every wait is bounded and sleeps on the
// kernel's notices (the file's folder changed, the child ended), never a
// fixed pause, so a loaded machine makes a wait slower, not wrong. The child
// is killed when the thread that started it ends first (a test process
// killed at its time-out, say), so no server outlives its test.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess
{
public:
    using Duration = std::chrono::steady_clock::duration;
    enum class Wait
    {
        Reached,
        Ended,
        TimedOut
    };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program named by the first argument (looked up on PATH when
    // it has no '/') with the "NAME=value" entries added to the test's
    // environment or replacing them, its output appended to outputFile, in
    // the folder (the test's own when empty). False, with errno set, when
    // it cannot be started (ENOENT: no such program) or one is running
    // already.
    bool Start(const std::vector<std::string>& arguments, const std::string& outputFile,
               const std::vector<std::string>& environment = {}, const std::string& folder = "");

    // Waits until reached holds for the file's text, read again whenever its
    // folder changes. Ended when the child ended first (it is then reaped);
    // TimedOut after the limit, the child left running.
    Wait WaitForText(const std::string& file, const std::function<bool(const std::string&)>& reached, Duration limit);
    // Waits for the child to end and reaps it: its exit status, or -1 when
    // it ended by a signal, none was running, or it outlived the limit (it
    // is then killed).
    int WaitForExit(Duration limit);
    // TERM, then KILL once the limit has passed; reaped either way. Its exit
    // status as WaitForExit gives it.
    int Stop(Duration limit = std::chrono::seconds(5));

    bool running() const { return m_pid > 0; }

private:
    int Reap();

    pid_t m_pid = -1;
    // Readable once the child has ended (pidfd_open).
    int m_ended = -1;
};

} // namespace testsupport
