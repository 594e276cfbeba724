/*
 * Drives the engine's file system object and the read and write files it hands out, on disk and in
 * memory. The fixture enters a scratch folder before it builds the file system, so relative names
 * land there and folder.read() can check the bytes without going through the engine. Files are
 * reference counted: whoever opens one calls drop(), and for a written file this must come before
 * its contents are compared. Failure shows as a null file or a false return, and a refused seek
 * leaves the position where it was.
 */
#include "io/CFileSystem.h"
#include "io/CMemoryReadFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using engine::s32;
using engine::u32;
using engine::u8;
using engine::core::stringc;
using engine::io::CFileSystem;
using engine::io::IReadFile;
using engine::io::IWriteFile;

namespace {

std::string readAll(IReadFile* file)
{
    std::string bytes(u32(file->getSize()), '\0');
    // Shrinks the string to the count that read() returned, so a short read gives a shorter string
    // and not one padded with zeros.
    bytes.resize(u32(file->read(bytes.data(), u32(bytes.size()))));
    return bytes;
}

// Members are built in the order they are declared, so the scratch folder is already entered when
// CFileSystem is constructed. TearDown() drops the file system while the folder still exists.
class FileLayer : public ::testing::Test
{
protected:
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    CFileSystem* fs = new CFileSystem;
    void TearDown() override { fs->drop(); }
};

} // namespace

TEST_F(FileLayer, MissingAndUnnamedFilesDoNotOpen)
{
    EXPECT_EQ(engine::io::createReadFile(""), nullptr);
    EXPECT_EQ(engine::io::createReadFile("missing.bin"), nullptr);
    EXPECT_EQ(fs->createAndOpenFile("missing.bin"), nullptr);
    EXPECT_EQ(fs->createAndOpenFile(nullptr), nullptr);
    EXPECT_EQ(fs->createAndWriteFile(""), nullptr);
    // Opening for writing creates the file but not the folders above it.
    EXPECT_EQ(fs->createAndWriteFile("no/such/folder/out.bin"), nullptr);
    EXPECT_FALSE(fs->existFile("missing.bin"));
    EXPECT_FALSE(fs->existFile(stringc("missing.bin")));
}

TEST_F(FileLayer, ReadsRelativeAndAbsolutePaths)
{
    folder.write("data/level.gmap", "0123456789");
    // The same checks run for a relative and an absolute name; getFileName() has to give back the
    // name as it was passed, not a resolved one.
    for (const std::string& name : { std::string("data/level.gmap"), folder.file("data/level.gmap") }) {
        IReadFile* file = fs->createAndOpenFile(name.c_str());
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(file->getSize(), 10);
        EXPECT_STREQ(file->getFileName(), name.c_str());
        // A file on disk has no block to lend out, so getBuffer() returns null and callers must
        // use read().
        EXPECT_FALSE(file->isAllInMemory());
        EXPECT_EQ(file->getBuffer(nullptr), nullptr);
        EXPECT_TRUE(file->seek(6));
        char bytes[8] = {};
        EXPECT_EQ(file->read(bytes, 8), 4); // past the end: what is there
        EXPECT_EQ(std::string(bytes, 4), "6789");
        EXPECT_EQ(file->read(bytes, 8), 0);
        // With true the offset counts from the current position: 10 - 4 = 6. Without it the offset
        // is absolute, so -1 is refused.
        EXPECT_TRUE(file->seek(-4, true));
        EXPECT_EQ(file->getPos(), 6);
        EXPECT_FALSE(file->seek(-1));
        file->drop();
    }
    EXPECT_TRUE(fs->existFile("data/level.gmap"));
}

TEST_F(FileLayer, WritesTruncatesAndAppends)
{
    IWriteFile* out = fs->createAndWriteFile("save.sav");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->write("hello", 5), 5);
    EXPECT_EQ(out->getPos(), 5);
    // Seeking back overwrites in place: "J" replaces the "h" and the other four bytes stay.
    EXPECT_TRUE(out->seek(0));
    EXPECT_EQ(out->write("J", 1), 1);
    out->drop();
    EXPECT_EQ(folder.read("save.sav"), "Jello");

    out = fs->createAndWriteFile("save.sav", true);
    ASSERT_NE(out, nullptr);
    out->seek(0);
    out->write("!", 1); // append mode: lands at the end anyway
    out->drop();
    EXPECT_EQ(folder.read("save.sav"), "Jello!");

    // Opening without the append flag empties an existing file at once, even if nothing is
    // written.
    out = fs->createAndWriteFile("save.sav");
    out->drop();
    EXPECT_EQ(folder.read("save.sav"), "");
}

TEST_F(FileLayer, MemoryFileNeverLeavesItsBlock)
{
    // Exactly ten bytes with no terminating zero, so a read that runs past the size would leave
    // the array.
    char block[10];
    std::memcpy(block, "0123456789", 10);
    IReadFile* file = fs->createMemoryReadFile(block, 10, "memory", false);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isAllInMemory());

    // The position just behind the last byte is valid and reads as the end of the file; one
    // further, 11, is refused and the position stays at 10.
    EXPECT_TRUE(file->seek(10));
    char out[8];
    EXPECT_EQ(file->read(out, 8), 0);
    EXPECT_FALSE(file->seek(11));
    EXPECT_EQ(file->getPos(), 10);

    EXPECT_TRUE(file->seek(2));
    // 2 - 3 = -1 lies before the block, so the relative seek is refused as well.
    EXPECT_FALSE(file->seek(-3, true));
    EXPECT_EQ(file->getPos(), 2);

    EXPECT_TRUE(file->seek(6));
    EXPECT_EQ(file->read(out, 8), 4);
    EXPECT_EQ(std::string(out, 4), "6789");
    EXPECT_EQ(file->getPos(), 10);

    long position = -1;
    // getBuffer() returns the start of the block, not the current byte, and reports the position
    // separately. The pointer equals block because the file reads the caller's memory without
    // copying it.
    EXPECT_EQ(file->getBuffer(&position), block);
    EXPECT_EQ(position, 10);
    EXPECT_TRUE(file->seek(-10, true));
    EXPECT_EQ(file->getPos(), 0);
    file->drop();

    // The two ways in differ on a null block: the file system returns no file, while the free
    // function returns an empty one whose size is 0 in spite of the 10 passed in.
    EXPECT_EQ(fs->createMemoryReadFile(nullptr, 10, "none"), nullptr);
    IReadFile* empty = engine::io::createMemoryReadFile(nullptr, 10, "none", false);
    EXPECT_EQ(empty->getSize(), 0);
    EXPECT_EQ(empty->read(out, 8), 0);
    empty->drop();
}

TEST_F(FileLayer, MemoryFileOwnsEngineBlocksWhenAsked)
{
    // The file is told to own this block, so it comes from the engine's own operator new with a
    // heap tag; a local array or a plain new would not match the way it is released.
    u8* block = new (engine::EMH_DEFAULT) u8[3]{ 'a', 'b', 'c' };
    IReadFile* file = fs->createMemoryReadFile(block, 3, "owned", true);
    EXPECT_EQ(readAll(file), "abc");
    file->drop(); // frees the block; AddressSanitizer checks it once and matched
}

// Slash and backslash both separate, and the last of either kind decides: "a/b\\c.txt" gives "a/b"
// and "c.txt". A name without a separator lies in ".", whereas "/c.txt" has the empty folder name.
// Only the last dot starts the extension, so "archive.tar.gz" becomes "archive.tar".
TEST_F(FileLayer, FileNamePartsFollowTheLastSeparator)
{
    struct Case
    {
        const char* name;
        const char* dir;
        const char* base;
        const char* baseWithoutExtension;
    };
    for (const Case& c : { Case{ "a/b\\c.txt", "a/b", "c.txt", "c" }, Case{ "c.txt", ".", "c.txt", "c" },
                           Case{ "/c.txt", "", "c.txt", "c" }, Case{ "dir/tex.tga", "dir", "tex.tga", "tex" },
                           Case{ "a\\b/archive.tar.gz", "a\\b", "archive.tar.gz", "archive.tar" },
                           Case{ "folder/", "folder", "", "" }, Case{ "noext", ".", "noext", "noext" } }) {
        EXPECT_STREQ(fs->getFileDir(c.name).c_str(), c.dir) << c.name;
        EXPECT_STREQ(fs->getFileBasename(c.name).c_str(), c.base) << c.name;
        EXPECT_STREQ(fs->getFileBasename(c.name, false).c_str(), c.baseWithoutExtension) << c.name;
    }
}

TEST_F(FileLayer, WorkingDirectoryAndAbsolutePaths)
{
    folder.write("sub/file.bin", "x");
    // The temporary folder may itself sit behind a link: compare resolved.
    const stringc root = fs->getAbsolutePath(folder.path().c_str());
    EXPECT_EQ(root, fs->getWorkingDirectory());
    EXPECT_EQ(fs->getWorkingDirectory(), CFileSystem::WorkingDirectory);

    EXPECT_TRUE(fs->changeWorkingDirectoryTo("sub"));
    EXPECT_EQ(stringc(fs->getWorkingDirectory()), root + "/sub");
    // Relative names start at the current directory: from root/sub, ".." leads to root and
    // "sub/./file.bin" back down.
    EXPECT_EQ(fs->getAbsolutePath("../sub/./file.bin"), root + "/sub/file.bin");
    // A path that cannot be resolved comes back as it was given, so the result is not proof of an
    // absolute path.
    EXPECT_EQ(fs->getAbsolutePath("missing/../x"), stringc("missing/../x"));
    // A failed change leaves the working directory as it was, which the next line confirms.
    EXPECT_FALSE(fs->changeWorkingDirectoryTo("no-such-folder"));
    EXPECT_EQ(stringc(fs->getWorkingDirectory()), root + "/sub");
    EXPECT_TRUE(fs->changeWorkingDirectoryTo(".."));
}

TEST_F(FileLayer, FileListShowsTheWorkingDirectorySorted)
{
    folder.write("b.txt", "b");
    folder.write("a.txt", "a");
    folder.write("textures/t.tga", "t");
    engine::io::IFileList* list = fs->createFileList();
    // Three entries, because "textures" counts once and its t.tga is not listed. The names come
    // back sorted although b.txt was written first.
    ASSERT_EQ(list->getFileCount(), 3u);
    EXPECT_STREQ(list->getFileName(0), "a.txt");
    EXPECT_STREQ(list->getFileName(2), "textures");
    EXPECT_TRUE(list->isDirectory(2));
    EXPECT_FALSE(list->isDirectory(0));
    EXPECT_EQ(stringc(list->getFullFileName(1)), stringc(fs->getWorkingDirectory()) + "/b.txt");
    // Index 3 is one past the end; it gives null and false, so a caller may ask without checking
    // the count.
    EXPECT_EQ(list->getFileName(3), nullptr);
    EXPECT_FALSE(list->isDirectory(3));
    list->drop();
}
