/*
 * Runs the os layer's disk calls on real files and folders that each test makes in its own
 * ScratchFolder, and compares the answers with what was put there. The calls take C strings and
 * report failure through their return value, so nearly every test pairs a working path with a
 * missing one. Results that come back through a buffer or a reference are checked together with
 * that return value. The last test changes the working directory of the whole process and has to
 * put it back before it ends.
 */
#include "os/DiskEntry.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using testsupport::ScratchFolder;

TEST(DiskEntry, TellsFilesFoldersAndNothingApart)
{
    ScratchFolder scratch;
    scratch.write("folder/file.bin", "abc");
    // The rows own their paths as std::string, because scratch.file() returns a temporary whose
    // c_str() would dangle by the time the loop runs.
    const struct
    {
        std::string path;
        os::E_DISK_ENTRY expected;
    } cases[] = {
        { scratch.file("folder/file.bin"), os::EDE_FILE },
        { scratch.file("folder"), os::EDE_FOLDER },
        { scratch.file("folder/missing"), os::EDE_NONE },
        { scratch.file("folder/file.bin/below"), os::EDE_NONE },
        { "/dev/null", os::EDE_OTHER },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::getDiskEntry(c.path.c_str()), c.expected) << c.path;
        // Existing means anything but EDE_NONE, so /dev/null exists although it is neither file
        // nor folder, and a path that goes on below a regular file does not.
        EXPECT_EQ(os::diskEntryExists(c.path.c_str()), c.expected != os::EDE_NONE) << c.path;
    }
    // Null gets its own check, since a std::string in the table cannot hold it.
    EXPECT_EQ(os::getDiskEntry(nullptr), os::EDE_NONE);
}

TEST(DiskEntry, VisitsEveryEntryButDotsAndStopsWhenAsked)
{
    ScratchFolder scratch;
    scratch.write("a", "1");
    scratch.write("b", "2");
    scratch.write("sub/c", "3");
    std::vector<std::string> names;
    EXPECT_TRUE(os::visitFolder(scratch.path().c_str(), [&](const c8* name) {
        names.push_back(name);
        return true;
    }));
    // A folder yields its entries in no fixed order, so they are sorted before the comparison.
    // "sub" appears without its "c": the walk does not go down into subfolders.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{ "a", "b", "sub" }));

    int visited = 0;
    // The callback returns 1 < 2 for the first entry and 2 < 2 for the second, so the walk ends
    // after two of the three. Stopping on request still counts as success; false is for a folder
    // that cannot be opened, as with "missing" below.
    EXPECT_TRUE(os::visitFolder(scratch.path().c_str(), [&](const c8*) { return ++visited < 2; }));
    EXPECT_EQ(visited, 2);

    EXPECT_FALSE(os::visitFolder(scratch.file("missing").c_str(), [](const c8*) { return true; }));
}

TEST(DiskEntry, StreamsOfFoldersAreNotRegularFiles)
{
    ScratchFolder scratch;
    scratch.write("file", "x");
    std::FILE* file = std::fopen(scratch.file("file").c_str(), "rb");
    // On Linux fopen() can open a folder for reading, so a stream that is not null does not prove
    // there is a file behind it. That is the case isRegularFile() has to tell apart.
    std::FILE* folder = std::fopen(scratch.path().c_str(), "rb");
    ASSERT_TRUE(file && folder);
    EXPECT_TRUE(os::isRegularFile(file));
    EXPECT_FALSE(os::isRegularFile(folder));
    EXPECT_FALSE(os::isRegularFile(nullptr));
    EXPECT_TRUE(os::syncToDisk(file));
    std::fclose(file);
    std::fclose(folder);
}

TEST(DiskEntry, ModificationTimesOrderFilesAndFoldersAreMadeOnce)
{
    ScratchFolder scratch;
    scratch.write("old", "1");
    scratch.write("new", "2");
    // Sets the times apart by more than any file system's granularity.
    const struct timespec times[2] = { { 1000, 0 }, { 1000, 0 } };
    // The first of the two times is the access time and the second the modification time. Only
    // "old" is moved back, to 1000 seconds after the epoch; "new" keeps the time of its writing.
    ASSERT_EQ(utimensat(AT_FDCWD, scratch.file("old").c_str(), times, 0), 0);
    s64 older = 0, newer = 0;
    ASSERT_TRUE(os::getModificationTime(scratch.file("old").c_str(), older));
    ASSERT_TRUE(os::getModificationTime(scratch.file("new").c_str(), newer));
    // Modification times count nanoseconds: 1000 s * 1000000000 = 10^12.
    EXPECT_EQ(older, s64(1000) * 1000000000);
    EXPECT_GT(newer, older);
    EXPECT_FALSE(os::getModificationTime(scratch.file("missing").c_str(), older));
    s64 bytes = 0;
    ASSERT_TRUE(os::getFileSize(scratch.file("new").c_str(), bytes));
    EXPECT_EQ(bytes, 1); // "2"
    EXPECT_FALSE(os::getFileSize(scratch.file("missing").c_str(), bytes));

    EXPECT_TRUE(os::makeFolder(scratch.file("made").c_str()));
    EXPECT_EQ(os::getDiskEntry(scratch.file("made").c_str()), os::EDE_FOLDER);
    // Making a folder that is already there succeeds, so callers need not check first. A missing
    // parent is not created, which is why "missing/below" fails.
    EXPECT_TRUE(os::makeFolder(scratch.file("made").c_str()));
    EXPECT_FALSE(os::makeFolder(scratch.file("missing/below").c_str()));

    EXPECT_TRUE(os::isWritableFolder(scratch.file("made").c_str()));
    EXPECT_FALSE(os::isWritableFolder(scratch.file("new").c_str())) << "a file is no folder";
    EXPECT_FALSE(os::isWritableFolder(scratch.file("missing").c_str()));
}

TEST(DiskEntry, ResolvesPathsAndChangesTheWorkingDirectory)
{
    namespace fs = std::filesystem;
    ScratchFolder scratch;
    scratch.write("folder/file", "x");
    ASSERT_EQ(symlink(scratch.file("folder").c_str(), scratch.file("link").c_str()), 0);
    const fs::path folder = fs::canonical(scratch.file("folder"));
    c8 path[os::MAX_DISK_PATH];
    // The path goes through the link, back up and down again; the result must name the real
    // folder, with no link or dots left in it.
    ASSERT_TRUE(os::getRealPath(scratch.file("link/.././folder/file").c_str(), path, sizeof path));
    EXPECT_EQ(fs::path(path), folder / "file");
    EXPECT_FALSE(os::getRealPath(scratch.file("missing").c_str(), path, sizeof path));
    // A failed call leaves an empty string instead of the path of the previous call.
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(os::getRealPath(nullptr, path, sizeof path));
    // Filled beforehand, so that the empty string expected afterwards can only come from the
    // failing call.
    c8 tiny[4] = "abc";
    EXPECT_FALSE(os::getRealPath(scratch.file("folder").c_str(), tiny, sizeof tiny)) << "a path that does not fit";
    EXPECT_STREQ(tiny, "");

    c8 start[os::MAX_DISK_PATH];
    // The working directory is shared by the whole process, so it is saved here and restored below
    // before the remaining checks.
    ASSERT_TRUE(os::getWorkingDirectory(start, sizeof start));
    ASSERT_TRUE(os::changeWorkingDirectory(scratch.file("link").c_str()));
    EXPECT_TRUE(os::getWorkingDirectory(path, sizeof path));
    EXPECT_FALSE(os::getWorkingDirectory(tiny, sizeof tiny));
    EXPECT_FALSE(os::changeWorkingDirectory(scratch.file("folder/file").c_str()));
    EXPECT_FALSE(os::changeWorkingDirectory(nullptr));
    ASSERT_TRUE(os::changeWorkingDirectory(start));
    // The directory was entered through the link but is reported by its real path.
    EXPECT_EQ(fs::path(path), folder);

    ASSERT_TRUE(os::getProgramPath(path, sizeof path));
    EXPECT_EQ(fs::path(path).filename(), "test_engine_core");
    EXPECT_EQ(os::getDiskEntry(path), os::EDE_FILE);
}
