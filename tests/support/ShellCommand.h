#pragma once
// A shell command run to its end, its standard output and error read
// together.

#include <string>

namespace testsupport {

struct ShellRun
{
    int status = -1; // the exit status; -1 when the command did not exit normally
    std::string output; // standard output and error
};

ShellRun RunShell(const std::string& command);

} // namespace testsupport
