/*
 * Runs the current test case again in a child process and reports the child's result as the
 * parent's own. An environment variable holding the case's full name tells the two apart: where it
 * matches, the function gives false and the case runs; elsewhere it starts the child, waits and
 * gives true. It must be called from inside a running test, since it asks GoogleTest for the
 * current one.
 */
#include "support/OwnProcessCase.h"

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace testsupport {

namespace {

// Names the case a child process runs, in the child's environment.
constexpr char kCaseVariable[] = "SKATE_OWN_PROCESS_CASE";

} // namespace

bool RanInOwnProcess(std::chrono::seconds limit)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const char* marked = std::getenv(kCaseVariable);
    // The name is compared, not just the variable's presence, so the mark for one case does not
    // make another run in place.
    if (marked && name == marked)
        return false;

    ScratchFolder folder;
    const std::string output = folder.file("output");
    ChildProcess child;
    // Flags given here override the GTEST_ variables the child inherits.
    if (!child.Start({ "/proc/self/exe", "--gtest_filter=" + name, "--gtest_repeat=1", "--gtest_shuffle=0" }, output,
                     { std::string(kCaseVariable) + "=" + name })) {
        ADD_FAILURE() << name << ": its own process does not start: " << std::strerror(errno);
        // True even though nothing ran: the failure is already recorded, and the caller must not
        // run the case in this process.
        return true;
    }
    const int status = child.WaitForExit(limit);
    // Read before the scratch folder goes out of scope; the text serves both the check and the
    // failure message.
    const std::string said = ReadFileBytes(output);
    // A filter that matched nothing would pass too.
    if (status != 0 || said.find("[  PASSED  ] 1 test.") == std::string::npos) {
        ADD_FAILURE() << name << " failed in its own process ("
                      << (status < 0 ? "killed at its limit of " + std::to_string(limit.count()) + " s, or by a signal"
                                     : "exit status " + std::to_string(status))
                      << "):\n"
                      << said;
    }
    return true;
}

} // namespace testsupport
