#include "FuzzTarget.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs call with standard output on the descriptor quiet, then puts the real
// one back, each once what was written to the other has gone out. Without a
// descriptor to spare, call prints where standard output is.
template <typename Call>
int RunQuietly(int quiet, Call call)
{
    std::fflush(stdout);
    const int real = quiet < 0 ? -1 : dup(STDOUT_FILENO);
    if (real < 0)
        return call();
    dup2(quiet, STDOUT_FILENO);
    const int result = call();
    std::fflush(stdout);
    dup2(real, STDOUT_FILENO);
    close(real);
    return result;
}

} // namespace

FuzzTarget::FuzzTarget(FuzzEntry entry, FuzzInitialize initialize)
    : m_entry(entry), m_null(open("/dev/null", O_WRONLY | O_CLOEXEC))
{
    if (initialize)
        RunQuietly(m_null, [initialize] { return initialize(nullptr, nullptr); });
}

FuzzTarget::~FuzzTarget()
{
    if (m_null >= 0)
        close(m_null);
}

int FuzzTarget::run(const uint8_t* data, size_t size) const
{
    return RunQuietly(m_null, [this, data, size] { return m_entry(data, size); });
}
