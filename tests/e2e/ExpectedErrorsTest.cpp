// The gate of every scripted run: an error line (the game's ERROR, the Flash
// player's "error: " on standard error) passes only when its script expects
// it, by a comment line of its own naming the line's start; and what counts
// as a trace line in a run's output.

#include "support/SampleRuns.h"

#include <string>
#include <vector>

namespace {

TEST(ExpectedErrors, OnlyTheLinesAScriptNamesPass)
{
    const std::string script = "wait 1\n"
                               "# expect ERROR: replay file \"\n"
                               "# the replay's own expect ERROR: replay frames\n"
                               "shot a.png # expect ERROR: menu\n"
                               "# expect error: can't create a movie from './Tricks.swf'\n";
    const std::string output = "skate: state GSSplash\n"
                               "ERROR: replay file \"a\" cannot be opened\n"
                               "ERROR: replay file \"b\" has no whole header\n"
                               "ERROR: replay frames of 9 bytes do not fit\n"
                               "ERROR: menu movie\n"
                               "WARNING: replay frames\n"
                               "error: can't create a movie from './Tricks.swf'\n"
                               "  it cannot be opened\n"
                               "error: font file './Capture it.ttf' is damaged: it holds 0 bytes\n";
    EXPECT_EQ(sample::UnexpectedErrors(output, script),
              (std::vector<std::string>{ "ERROR: replay frames of 9 bytes do not fit", "ERROR: menu movie",
                                         "error: font file './Capture it.ttf' is damaged: it holds 0 bytes" }));
}

TEST(UntaggedLines, AreTheLinesOfNoLevel)
{
    const std::string output = "skate: state GSSplash\n"
                               "ERROR: replay file \"a\" cannot be opened\n"
                               "WARNING: movie m cannot be played\n"
                               "+++++++++touchBegan\n"
                               "[Debug 1]ERROR: Make sure\n"
                               "error: skate: no tag\n"
                               "\n";
    EXPECT_EQ(
        sample::UntaggedLines(output),
        (std::vector<std::string>{ "+++++++++touchBegan", "[Debug 1]ERROR: Make sure", "error: skate: no tag", "" }));
}

} // namespace
