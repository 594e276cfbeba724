/*
 * Runs shell commands for the tests, keeping their output and exit status, and picks the fault
 * lines out of such text. RunPackgen only builds a command line for RunCommand, while LoadErrors
 * works on any text and starts nothing.
 */
#include "SampleRuns.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace sample {

const std::vector<std::string> kNotYetRead = {
    "dummy.swf", // the menu movie: no movie loader yet
    "zlogo.m4v", // the logo movie beside the data folder: not decoded
};

Run RunCommand(const std::string& command)
{
    Run run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    // Reading to the end comes first: closing earlier could cut off a command still writing.
    const int status = ::pclose(pipe);
    // An exit with 3 gives 3; a shell killed by a signal leaves -1.
    if (status != -1 && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

Run RunPackgen(const std::string& bundle, const std::string& prefix)
{
    // The prefix is joined on directly, so it must bring its own separator, as in "cd x && ".
    return RunCommand(prefix + "'" PACKGEN_PROGRAM "' '" + bundle + "'");
}

namespace {

std::string Lower(std::string text)
{
    // A negative char is undefined for tolower, hence the unsigned parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool ReportsAFault(const std::string& line)
{
    static const char* const kWords[] = {"error", "can't", "cannot", "missing", "not found", "corrupt", "truncated"};
    const std::string lower = Lower(line);
    // Words match anywhere, so "0 errors" counts too.
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}

bool NamesAFileNotYetRead(const std::string& line)
{
    return std::any_of(kNotYetRead.begin(), kNotYetRead.end(),
                       [&](const std::string& file) { return line.find(file) != std::string::npos; });
}

} // namespace

std::vector<std::string> LoadErrors(const std::string& output)
{
    std::vector<std::string> errors;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // Naming one excepted file drops the whole line, whatever else it reports.
        if (ReportsAFault(line) && !NamesAFileNotYetRead(line))
            errors.push_back(line);
    }
    return errors;
}

} // namespace sample
