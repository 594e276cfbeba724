#pragma once
// What the game logs while captured, whichever stream a line takes: its
// own lines on standard error, the data tables' errors and its classes'
// prints on standard output (Core/Logs.h). For checks of what is said, not
// where; a test of the stream captures it alone (StreamCapture.h). Each
// CaptureLog() is ended by one CapturedLog().

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void CaptureLog()
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
}

// Standard output's text, then standard error's.
inline std::string CapturedLog()
{
    const std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
}

} // namespace testsupport
