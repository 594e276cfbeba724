#include "support/ChildProcess.h"

#include "support/ScratchFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// The program's path: the name itself when it has a '/', else the first
// executable of that name on PATH; empty (errno ENOENT) when there is none.
std::string ProgramPath(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = (end > start ? folders.substr(start, end - start) : ".") + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    errno = ENOENT;
    return std::string();
}

// The test's environment with the entries replaced or added.
std::vector<std::string> Environment(const std::vector<std::string>& entries)
{
    std::vector<std::string> result;
    const auto replaced = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& own : entries)
            if (own.compare(0, name.size(), name) == 0)
                return true;
        return false;
    };
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry))
            result.push_back(*entry);
    result.insert(result.end(), entries.begin(), entries.end());
    return result;
}

std::vector<char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// What is left of the time until the deadline, in poll's milliseconds
// rounded up.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : left > INT_MAX ? INT_MAX : int(left);
}

// Polls the descriptors until one is readable or the deadline passes; the
// number readable, 0 at the deadline.
int PollUntil(pollfd* fds, nfds_t count, Clock::time_point deadline)
{
    for (;;) {
        const int ready = poll(fds, count, MillisecondsUntil(deadline));
        if (ready >= 0 || errno != EINTR)
            return ready < 0 ? 0 : ready;
    }
}

} // namespace

ChildProcess::~ChildProcess()
{
    Stop();
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const std::string& outputFile,
                         const std::vector<std::string>& environment, const std::string& folder)
{
    if (running() || arguments.empty()) {
        errno = running() ? EBUSY : EINVAL;
        return false;
    }
    const std::string program = ProgramPath(arguments[0]);
    if (program.empty())
        return false;
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (output < 0)
        return false;
    // Everything the child needs is made before it starts. A fork would copy
    // the page tables of a sanitized test process (hundreds of megabytes)
    // and make each page it writes afterwards fault once more; vfork's child
    // borrows the parent's memory, the parent waiting until the exec. So the
    // child makes raw system calls only, past the sanitizers' hooks, and
    // writes nothing of the parent's but errno.
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<std::string> entries = Environment(environment);
    const std::vector<char*> envp = Pointers(entries);
    const pid_t parent = getpid();
    const pid_t pid = vfork();
    if (pid == 0) {
        if (syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL) != 0 || syscall(SYS_getppid) != parent)
            _exit(127);
        if (syscall(SYS_dup2, output, STDOUT_FILENO) < 0 || syscall(SYS_dup2, output, STDERR_FILENO) < 0)
            _exit(127);
        if (!folder.empty() && syscall(SYS_chdir, folder.c_str()) != 0)
            _exit(127);
        syscall(SYS_execve, program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    const int forkError = errno;
    close(output);
    if (pid < 0) {
        errno = forkError;
        return false;
    }
    m_pid = pid;
    m_ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (m_ended < 0) {
        const int error = errno;
        kill(m_pid, SIGKILL);
        Reap();
        errno = error;
        return false;
    }
    return true;
}

ChildProcess::Wait ChildProcess::WaitForText(const std::string& file,
                                             const std::function<bool(const std::string&)>& reached, Duration limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    const int notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const std::string folder = std::filesystem::path(file).parent_path().string();
    if (notices >= 0)
        inotify_add_watch(notices, folder.empty() ? "." : folder.c_str(),
                          IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    Wait result = Wait::TimedOut;
    for (;;) {
        // Read after the watch is set, so no change falls between the two.
        if (reached(ReadFileBytes(file))) {
            result = Wait::Reached;
            break;
        }
        if (!running()) {
            result = Wait::Ended;
            break;
        }
        pollfd fds[] = { { m_ended, POLLIN, 0 }, { notices, POLLIN, 0 } };
        if (PollUntil(fds, notices >= 0 ? 2 : 1, deadline) == 0)
            break;
        // The child's last words are read once more before it is reaped.
        if (fds[0].revents != 0)
            Reap();
        char events[4096];
        while (notices >= 0 && read(notices, events, sizeof events) > 0) {
        }
    }
    if (notices >= 0)
        close(notices);
    return result;
}

int ChildProcess::WaitForExit(Duration limit)
{
    if (!running())
        return -1;
    pollfd ended = { m_ended, POLLIN, 0 };
    if (PollUntil(&ended, 1, Clock::now() + limit) == 0) {
        kill(m_pid, SIGKILL);
        Reap();
        return -1;
    }
    return Reap();
}

int ChildProcess::Stop(Duration limit)
{
    if (!running())
        return -1;
    kill(m_pid, SIGTERM);
    return WaitForExit(limit);
}

int ChildProcess::Reap()
{
    int status = -1;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (m_ended >= 0)
        close(m_ended);
    m_ended = -1;
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
