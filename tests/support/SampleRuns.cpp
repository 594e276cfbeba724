/*
 * Runs shell commands under a time limit and sorts what they print, so that tests can check a run
 * by its output and its pictures. The output filters split the text into lines and return the
 * matching ones in order. LoadErrors looks for fault words anywhere in a line, while ErrorLines
 * goes by the tag a line starts with, and UnexpectedErrors builds on the latter. Picture reads and
 * writes PNG files and compares single pixels.
 */
#include "support/SampleRuns.h"

#include "packkit/PngImageFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace sample {

const std::vector<std::string> kNotYetRead = {
    // The player service's configuration, fetched at start-up from the
    // pack's "oconf.bar" host: no service runs on this machine, and its cache
    // in Documents is written only after the service's first answer.
    "serverConfig.sav",
    "VLServerConfigObserver::OnNetworkError",
};

namespace {

// The text as one shell word.
std::string Quoted(const std::string& text)
{
    // A single-quoted word cannot hold a single quote, so each one closes the word, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool ReportsAFault(const std::string& line)
{
    // Keep these words in lower case, since they are searched for in the lowered line. They match
    // inside longer words too.
    static const char* const kWords[] = { "error", "can't", "cannot", "missing", "not found", "corrupt", "truncated" };
    const std::string lower = Lower(line);
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}

bool NamesAFileNotYetRead(const std::string& line)
{
    // The match is case-sensitive and may lie anywhere in the line.
    return std::any_of(kNotYetRead.begin(), kNotYetRead.end(),
                       [&](const std::string& file) { return line.find(file) != std::string::npos; });
}

} // namespace

// The timeout program starts a single program, so the whole command goes as one quoted word to an
// inner sh, which keeps pipes and "&&" lists under the limit.
Run RunCommand(const std::string& command)
{
    // A program that hangs fails its test in bounded time (status 124).
    return testsupport::RunShell("timeout 300 sh -c " + Quoted(command));
}

Run RunPackgen(const std::string& bundle, const std::string& prefix)
{
    // The prefix is pasted in as it stands, so it must bring its own separator, such as a trailing
    // space after a variable setting or "&& " after a command.
    return RunCommand(prefix + "'" PACKGEN_PROGRAM "' '" + bundle + "'");
}

std::vector<std::string> LoadErrors(const std::string& output)
{
    std::vector<std::string> errors;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (ReportsAFault(line) && !NamesAFileNotYetRead(line))
            errors.push_back(line);
    }
    return errors;
}

std::string BundleBytes(const std::string& name)
{
    return testsupport::ReadFileBytes(SAMPLE_BUNDLE "/" + name);
}

// Calling rfind with position 0 tests only the start of the line, and an empty prefix matches
// every line.
std::vector<std::string> LinesStarting(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

std::vector<std::string> ErrorLines(const std::string& output)
{
    std::vector<std::string> errors;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("ERROR: ", 0) == 0 || line.rfind("error: ", 0) == 0)
            errors.push_back(line);
    return errors;
}

std::vector<std::string> UnexpectedErrors(const std::string& output, const std::string& script)
{
    static const std::string kExpect = "# expect ";
    std::string expectations;
    // The script line "# expect ERROR: replay file" leaves "ERROR: replay file", the start that an
    // output line must have.
    for (const std::string& line : LinesStarting(script, kExpect))
        expectations += line.substr(kExpect.size()) + "\n";
    // Expectations pass the same filter as the output, so one without an error tag is dropped and
    // excuses nothing.
    const std::vector<std::string> expected = ErrorLines(expectations);
    std::vector<std::string> unexpected;
    for (const std::string& line : ErrorLines(output)) {
        const auto named = [&line](const std::string& start) { return line.rfind(start, 0) == 0; };
        if (std::none_of(expected.begin(), expected.end(), named))
            unexpected.push_back(line);
    }
    return unexpected;
}

std::vector<std::string> UntaggedLines(const std::string& output)
{
    static const char* const kTags[] = { "ERROR: ", "WARNING: ", "skate: " };
    std::vector<std::string> untagged;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const auto tags = [&line](const char* tag) { return line.rfind(tag, 0) == 0; };
        if (std::none_of(std::begin(kTags), std::end(kTags), tags))
            untagged.push_back(line);
    }
    return untagged;
}

bool Picture::Read(const std::string& path)
{
    return packkit::PngImageFile::read(path, width, height, rgba);
}

bool Picture::Write(const std::string& path) const
{
    return packkit::PngImageFile::write(path, width, height, rgba);
}

uint32_t Picture::Rgb(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // Rows are packed with four bytes a pixel: at width 480, pixel (10, 2) starts at byte (2 * 480
    // + 10) * 4 = 3880. Widening y first keeps the product out of int range limits.
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

::testing::AssertionResult Picture::Has(int x, int y, uint32_t rgb, int tolerance) const
{
    // Checked here as well because Rgb gives 0 outside the picture, which would pass for black.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the picture";
    const uint32_t got = Rgb(x, y);
    // Shifts 16, 8 and 0 pick red, green and blue. A difference equal to the tolerance still
    // passes.
    for (int shift : { 16, 8, 0 })
        if (std::abs(int(got >> shift & 0xFF) - int(rgb >> shift & 0xFF)) > tolerance)
            return ::testing::AssertionFailure()
                << "(" << x << ", " << y << ") is " << std::hex << got << ", not " << (rgb & 0xFFFFFF);
    return ::testing::AssertionSuccess();
}

const std::string& PackRunTest::Pack()
{
    static const std::string bundle = SAMPLE_BUNDLE "/";
    return bundle;
}

Picture PackRunTest::pictureIn(const testsupport::ScratchFolder& where, const std::string& name)
{
    Picture p;
    // EXPECT rather than ASSERT, since the function returns a value; after a failed read the test
    // goes on with the returned picture.
    EXPECT_TRUE(p.Read(where.file(name))) << name;
    return p;
}

} // namespace sample
