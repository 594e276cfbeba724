#pragma once
// The number of lines a call writes to the error log, where the platform's
// views say what they refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace testsupport {

template <class Call>
int loggedLines(Call&& call)
{
    testing::internal::CaptureStderr();
    call();
    const std::string log = testing::internal::GetCapturedStderr();
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

} // namespace testsupport
