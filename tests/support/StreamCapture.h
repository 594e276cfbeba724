#pragma once
// What the process writes on one of its file descriptors (standard output or
// standard error) while the capture lives, whoever writes it: stdio, C++
// streams or a plain write(). The descriptor is pointed at a temporary file
// and put back at the end; stdio's and the C++ streams' buffers are flushed
// on both sides, so text printed before the capture stays out of it.
// Captures of different descriptors may overlap; two of one must nest.

#include <cstdio>
#include <string>
#include <unistd.h>

namespace testsupport {

class StreamCapture
{
public:
    // fd: STDOUT_FILENO or STDERR_FILENO.
    explicit StreamCapture(int fd);
    ~StreamCapture();
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    // Everything written since the capture began or since the last call;
    // the capture goes on.
    std::string take();

private:
    int m_fd;
    int m_saved; // the descriptor's own target, put back at the end
    std::FILE* m_file; // the temporary file the descriptor writes to
    long m_read = 0; // bytes of the file already taken
};

// Standard output and standard error, each captured on its own.
struct OutputCapture
{
    StreamCapture out;
    StreamCapture err;
    OutputCapture();
};

// What a call printed on each stream. A test's checks go after the capture
// has ended: a failure reported while it lasts would be captured with the rest.
struct Printed
{
    std::string out;
    std::string err;
};

template <typename Call>
Printed PrintedBy(Call call)
{
    OutputCapture captured;
    call();
    Printed printed;
    printed.out = captured.out.take();
    printed.err = captured.err.take();
    return printed;
}

} // namespace testsupport
