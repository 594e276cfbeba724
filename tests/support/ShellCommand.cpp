#include "support/ShellCommand.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace testsupport {

namespace {

// A pipe's two ends; closed when it goes.
struct Pipe
{
    int read = -1;
    int write = -1;
    bool open()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return false;
        read = ends[0];
        write = ends[1];
        return true;
    }
    ~Pipe()
    {
        for (int end : { read, write })
            if (end >= 0)
                ::close(end);
    }
};

// Reads the child's two streams until both end, each into its own text.
void ReadBoth(int out, int err, ShellRun& run)
{
    pollfd fds[2] = { { out, POLLIN, 0 }, { err, POLLIN, 0 } };
    std::string* texts[2] = { &run.out, &run.err };
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, size_t(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ShellRun RunShell(const std::string& command)
{
    ShellRun run;
    Pipe out, err;
    if (!out.open() || !err.open())
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    for (int end : { out.read, out.write, err.read, err.write })
        posix_spawn_file_actions_addclose(&actions, end);
    const char* argv[] = { "sh", "-c", command.c_str(), nullptr };
    pid_t child = -1;
    const int started = ::posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return run;
    // Only the child writes: its streams end when it and its own children do.
    ::close(out.write);
    ::close(err.write);
    out.write = err.write = -1;
    ReadBoth(out.read, err.read, run);
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    // A child that could not be waited for keeps no status: not a success.
    if (waited == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    const bool ended = run.out.empty() || run.out.back() == '\n';
    run.output = run.out + (ended ? "" : "\n") + run.err;
    return run;
}

} // namespace testsupport
