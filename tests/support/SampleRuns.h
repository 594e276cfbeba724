#pragma once
// Runs of the generator and of the program for the sample pack's tests and
// the end-to-end runs, what their output says (load errors, lines of a
// kind), and the pictures they write.

#include "support/ScratchFolder.h"
#include "support/ShellCommand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sample {

using Run = testsupport::ShellRun;

// Runs a shell command, stopped after five minutes.
Run RunCommand(const std::string& command);
// packgen writing `bundle`/_packMac; `prefix` runs in the same shell first.
Run RunPackgen(const std::string& bundle, const std::string& prefix = "");

// The files the program asks for whose readers are not built yet, so that the
// sample pack does not hold them (docs/sample-data.md lists them too), and
// what the start-up reports while no player service runs on this machine.
extern const std::vector<std::string> kNotYetRead;

// The lines of `output` that report a file missing or failing to load,
// leaving out those about the files of kNotYetRead.
std::vector<std::string> LoadErrors(const std::string& output);

// The bytes of the file at `name` below the bundle folder the build wrote
// (SAMPLE_BUNDLE); empty when it is missing.
std::string BundleBytes(const std::string& name);

// The lines of `output` that start with `prefix`.
std::vector<std::string> LinesStarting(const std::string& output, const std::string& prefix);

// The lines of a run's `output` that say something went wrong: the game's
// ERROR lines, and the Flash player's own on standard error, which start
// "error: " (a movie that cannot be made, a damaged font file).
std::vector<std::string> ErrorLines(const std::string& output);

// The error lines (ErrorLines) of a scripted run's `output` that its input
// script does not expect. A script expects one with a comment line (the
// program skips it) that gives the start of the line, beside the reason:
//     # expect ERROR: replay file "
// Each such line may match any number of error lines.
std::vector<std::string> UnexpectedErrors(const std::string& output, const std::string& script);

// The lines of a run's output that carry no level's tag ("ERROR: ",
// "WARNING: ", or "skate: " for information and the script's reports): the
// developer traces, which a run prints only with --verbose.
std::vector<std::string> UntaggedLines(const std::string& output);

// A PNG file a run wrote, as RGBA rows from the top.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Read(const std::string& path);
    bool Write(const std::string& path) const;
    // The pixel's colour as 0xRRGGBB; 0 outside the picture.
    uint32_t Rgb(int x, int y) const;
    // Whether the pixel has the colour (0xRRGGBB; an alpha byte above it is
    // ignored), each channel within the tolerance.
    ::testing::AssertionResult Has(int x, int y, uint32_t rgb, int tolerance) const;
};

// A suite of program runs on the pack the build wrote with the generator
// (SAMPLE_BUNDLE), each case in a scratch folder of its own. The runs only
// read it; a case that changes the pack works on a copy.
class PackRunTest : public ::testing::Test
{
protected:
    // The bundle folder that holds the pack's "_packMac", ending in "/".
    static const std::string& Pack();

    // A picture a run wrote into the folder, or into the case's.
    static Picture pictureIn(const testsupport::ScratchFolder& where, const std::string& name);
    Picture picture(const std::string& name) const { return pictureIn(folder, name); }

    testsupport::ScratchFolder folder;
};

} // namespace sample
