// The generator as a program: the same bytes on every run, its own earlier
// output replaced, anything else refused, failures reported by its exit
// status; and the game on the data folder the build wrote with it.

#include "support/SampleRuns.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using testsupport::ScratchFolder;

namespace {

using FileBytes = std::map<std::string, std::string>;

// Every file below the folder, by relative path, with its bytes.
FileBytes Contents(const ScratchFolder& folder)
{
    FileBytes files;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path())) {
        if (file.is_regular_file()) {
            const std::string path = fs::relative(file.path(), folder.path()).string();
            files[path] = folder.read(path);
        }
    }
    return files;
}

// The files of the build's bundle folder at the paths of `files`, with
// their bytes (empty when missing).
FileBytes SameFilesInTheBuildsBundle(const FileBytes& files)
{
    FileBytes same;
    for (const auto& file : files)
        same[file.first] = sample::BundleBytes(file.first);
    return same;
}

// The build ran the generator once already (SAMPLE_BUNDLE): a run's files
// are compared with that run's. Its list of the files it wrote (".packgen")
// is among them, so both wrote the same files; only those are compared, as
// the build's folder may also hold a program run's saves.
TEST(Packgen, EveryRunWritesTheSameBytes)
{
    ScratchFolder bundle;
    // An empty folder is taken, whoever made it.
    fs::create_directories(bundle.file("_packMac"));
    ASSERT_EQ(sample::RunPackgen(bundle.path()).status, 0);
    const FileBytes written = Contents(bundle);
    EXPECT_GT(written.size(), 10u);
    ASSERT_EQ(written.count("_packMac/.packgen"), 1u);
    EXPECT_EQ(written, SameFilesInTheBuildsBundle(written));

    // A run over its own earlier output replaces it; a file it did not
    // write beside the pack is left alone.
    bundle.write("Documents/gameprofile.sav", "mine");
    const sample::Run again = sample::RunPackgen(bundle.path());
    EXPECT_EQ(again.status, 0) << again.output;
    FileBytes rewritten = Contents(bundle);
    EXPECT_EQ(rewritten["Documents/gameprofile.sav"], "mine");
    rewritten.erase("Documents/gameprofile.sav");
    EXPECT_EQ(rewritten, written);
}

TEST(Packgen, RefusesAFolderHoldingFilesItDidNotWrite)
{
    struct Case
    {
        const char* what;
        std::map<std::string, std::string> files;
    };
    const Case cases[] = {
        { "a file of someone else's", { { "_packMac/notes.txt", "mine" } } },
        { "someone else's file beside an earlier run",
          { { "_packMac/.packgen", "# Files written by packgen; its next run removes them before writing its own.\n" },
            { "_packMac/notes.txt", "mine" } } },
        { "a list of files that is not the generator's",
          { { "_packMac/.packgen", "notes.txt\n" }, { "_packMac/notes.txt", "mine" } } },
        { "a list naming a file outside the folder",
          { { "_packMac/.packgen",
              "# Files written by packgen; its next run removes them before writing its own.\n../notes.txt\n" },
            { "notes.txt", "mine" } } },
        { "a list naming a file by its absolute path",
          { { "_packMac/.packgen",
              "# Files written by packgen; its next run removes them before writing its own.\n$BUNDLE/notes.txt\n" },
            { "notes.txt", "mine" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder bundle;
        std::map<std::string, std::string> files;
        for (auto [path, bytes] : c.files) {
            const size_t at = bytes.find("$BUNDLE/");
            if (at != std::string::npos)
                bytes.replace(at, 8, bundle.path());
            bundle.write(path, bytes);
            files[path] = bytes;
        }
        const sample::Run run = sample::RunPackgen(bundle.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("packgen: "), std::string::npos) << run.output;
        EXPECT_EQ(Contents(bundle), files) << "nothing written, nothing removed";
    }
}

TEST(Packgen, AFailedWriteEndsWithAnErrorStatus)
{
    ScratchFolder bundle;
    bundle.write("plain-file", "");
    const sample::Run underAFile = sample::RunPackgen(bundle.file("plain-file"));
    EXPECT_EQ(underAFile.status, 1);
    EXPECT_NE(underAFile.output.find("cannot be made"), std::string::npos) << underAFile.output;

    // Files limited to 1 KiB: the first larger file cannot be written.
    const sample::Run full = sample::RunPackgen(bundle.file("full"), "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.output.find("cannot be written"), std::string::npos) << full.output;
    // What was written is listed, so that the next run may replace it.
    EXPECT_EQ(sample::RunPackgen(bundle.file("full")).status, 0);

    EXPECT_EQ(sample::RunCommand("'" PACKGEN_PROGRAM "'").status, 2);
}

// ./run.sh --headless --frames 60 --screenshot shot.png, on the data folder
// the build wrote.
TEST(SampleData, TheProgramRunsOnTheBuildsSampleDataWithoutALoadError)
{
    ScratchFolder folder;
    const sample::Run run =
        sample::RunCommand("'" SKATE_PROGRAM "' --headless --frames 60 --screenshot '" + folder.file("shot.png") +
                           "' --documents '" + folder.file("Documents") + "' --data '" SAMPLE_BUNDLE "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(sample::LoadErrors(run.output), std::vector<std::string>{}) << run.output;
    EXPECT_TRUE(fs::is_regular_file(folder.file("shot.png"))) << run.output;
}

} // namespace
