// The gate of every scripted run: an ERROR line passes only when its script
// expects it, by a comment line of its own naming the line's start.

#include "support/SampleRuns.h"

#include <string>
#include <vector>

namespace {

TEST(ExpectedErrors, OnlyTheLinesAScriptNamesPass)
{
    const std::string script = "wait 1\n"
                               "# expect ERROR: replay file \"\n"
                               "# the replay's own expect ERROR: replay frames\n"
                               "shot a.png # expect ERROR: menu\n";
    const std::string output = "skate: state GSSplash\n"
                               "ERROR: replay file \"a\" cannot be opened\n"
                               "ERROR: replay file \"b\" has no whole header\n"
                               "ERROR: replay frames of 9 bytes do not fit\n"
                               "ERROR: menu movie\n"
                               "WARNING: replay frames\n";
    EXPECT_EQ(sample::UnexpectedErrors(output, script),
              (std::vector<std::string>{ "ERROR: replay frames of 9 bytes do not fit", "ERROR: menu movie" }));
}

} // namespace
