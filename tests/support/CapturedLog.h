#pragma once
// What a case says while captured: the game's own lines go to standard
// error (Core/Logs.h), and a case whose code prints nothing by design leaves
// standard output empty. A case that also prints there (a missing scene
// file's report, the data tables' errors) takes the two streams apart. Each
// CaptureLog() is ended by one CapturedLog(), CapturedStreams() or
// DropCapturedLog().

#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void CaptureLog()
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
}

// Standard error's text; standard output is expected to be empty.
inline std::string CapturedLog()
{
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "") << "printed on standard output while the game's own lines were captured";
    return testing::internal::GetCapturedStderr();
}

// Both streams, apart.
inline Printed CapturedStreams()
{
    Printed printed;
    printed.out = testing::internal::GetCapturedStdout();
    printed.err = testing::internal::GetCapturedStderr();
    return printed;
}

// Ends the capture, whatever either stream holds.
inline void DropCapturedLog()
{
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

} // namespace testsupport
