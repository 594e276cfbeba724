#pragma once
// A case that needs a process of its own, for state a library reads once a
// process (OpenAL's configuration, say), runs again in a child process of the
// test program filtered to that case alone, wherever and however often the
// program runs it (whole, repeated, shuffled):
//
//     TEST_F(Suite, Case)
//     {
//         if (testsupport::RanInOwnProcess())
//             return;
//         ...                 // the case itself, run in the child
//     }
//
// In the test's process it starts the child, waits for its end (killing it
// past the limit), fails the case with the child's output unless the child
// ran the case and passed, and gives true; in the child it gives false, so
// that the case runs there.

#include <chrono>

namespace testsupport {

bool RanInOwnProcess(std::chrono::seconds limit = std::chrono::seconds(90));

} // namespace testsupport
