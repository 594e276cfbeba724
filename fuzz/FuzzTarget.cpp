#include "FuzzTarget.h"

#include <cstdio>
#include <unistd.h>

namespace {

// A copy of the standard output in place, once what was written to it has
// gone out; -1 when no descriptor is left for it.
int KeepStandardOutput()
{
    std::fflush(stdout);
    return dup(STDOUT_FILENO);
}

// Puts the kept standard output back in place, once what was written to the
// one it replaces has gone out there.
void RestoreStandardOutput(int kept)
{
    std::fflush(stdout);
    dup2(kept, STDOUT_FILENO);
    close(kept);
}

} // namespace

FuzzTarget::FuzzTarget(FuzzEntry entry, FuzzInitialize initialize) : m_entry(entry)
{
    if (!initialize)
        return;
    // Without a spare descriptor the target's start keeps its effect, as
    // under libFuzzer.
    const int real = KeepStandardOutput();
    initialize(nullptr, nullptr);
    if (real < 0)
        return;
    m_output = dup(STDOUT_FILENO);
    RestoreStandardOutput(real);
}

FuzzTarget::~FuzzTarget()
{
    if (m_output >= 0)
        close(m_output);
}

int FuzzTarget::run(const uint8_t* data, size_t size) const
{
    const int real = m_output < 0 ? -1 : KeepStandardOutput();
    if (real < 0)
        return m_entry(data, size);
    dup2(m_output, STDOUT_FILENO);
    const int result = m_entry(data, size);
    RestoreStandardOutput(real);
    return result;
}
