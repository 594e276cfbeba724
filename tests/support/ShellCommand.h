#pragma once
// A shell command run to its end, its standard output and error read apart
// and together.

#include <string>

namespace testsupport {

struct ShellRun
{
    int status = -1; // the exit status; -1 when the command did not exit normally
    std::string out; // standard output
    std::string err; // standard error
    std::string output; // both: standard output, then standard error
};

ShellRun RunShell(const std::string& command);

} // namespace testsupport
