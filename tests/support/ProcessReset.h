#pragma once
// Process-wide state that a test may change and the next test in the same
// process must not see. Each layer of the test support registers the resets
// of its libraries' singletons (a static ProcessReset object); the test main
// runs them all after every test, so a program's tests can share a process.

#include <gtest/gtest.h>

namespace testsupport {

class ProcessReset
{
public:
    using Reset = void (*)();

    // Registers reset; the objects live for the whole program.
    explicit ProcessReset(Reset reset);
    ProcessReset(const ProcessReset&) = delete;
    ProcessReset& operator=(const ProcessReset&) = delete;

    // Runs every registered reset, in the order of registration.
    static void runAll();

    // A listener that runs them after each test.
    static ::testing::TestEventListener* newListener();

private:
    Reset m_reset;
    const ProcessReset* m_next = nullptr;
};

} // namespace testsupport
