/*
 * Exercises the file layer on real files in scratch folders: the paths derived from the bundle,
 * resource and save streams, modification times, length-prefixed texts and atomic writes. The
 * bundle and documents paths are set through static functions and not on an object, so a test sets
 * up its folders and paths first and only then opens files. What the layer prints is captured and
 * compared word for word, and saved files are read back with plain streams, independently of the
 * code under test.
 */
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/FileSystem/MemoryFileStream.h"
#include "IO/FileSystem/PlatformFile.h"
#include "Utils/StreamReader.h"
#include "packkit/ByteWriter.h"
#include "support/ScratchFolder.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using packkit::ByteWriter;
using testsupport::ScratchFolder;

namespace {

// Binary mode keeps the bytes as stored. A file that does not open gives an empty string, so a
// comparison with the expected text fails without a separate check.
std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A bundle with its data folder and its Documents folder beside it.
struct Bundle
{
    // Only the data folder is created. Documents is left out on purpose: the tests that save rely
    // on the file layer to make it.
    Bundle()
    {
        std::filesystem::create_directories(folder.file("Game.app/_packMac"));
        FileSystemIPhone::setBundlePath(folder.file("Game.app").c_str());
    }
    // Members are built before the constructor body runs, so the folder is ready when the paths
    // are taken from it.
    ScratchFolder folder;
};

} // namespace

TEST(FileSystemIPhone, FindsTheDataFolderAndTheDocumentsBesideTheBundle)
{
    // The variable would redirect the documents folder, as the next test shows, so it is cleared
    // before any path is looked up.
    unsetenv("SKATE_DOCUMENTS");
    Bundle bundle;
    ASSERT_TRUE(ByteWriter().raw("cst").writeFile(bundle.folder.file("Game.app/_packMac/system_pycst.bin")));
    FileSystemIPhone fs;
    // The bundle path was given without a final slash; the paths handed out end in one, so a file
    // name can be appended directly. They are compared as text, which is why the save path keeps
    // its "..".
    EXPECT_EQ(bundle.folder.file("Game.app/"), fs.getRootPath());
    EXPECT_EQ(bundle.folder.file("Game.app/_packMac/"), fs.getResourcesPath());
    EXPECT_EQ(bundle.folder.file("Game.app/../Documents/"), fs.getSavePath());

    IFileStream* file = fs.openResource("system_pycst.bin");
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(file->canRead());
    EXPECT_FALSE(file->canWrite());
    EXPECT_EQ(3u, file->size());
    unsigned char bytes[8] = {};
    // The buffer asks for 8 bytes and the file holds 3: a short read returns the count it got and
    // is not treated as a failure.
    EXPECT_EQ(3u, file->read(bytes, sizeof bytes)) << "a read at the end gives what the file held";
    EXPECT_EQ(0u, file->write(bytes, 1));
    // closeFile also clears the caller's pointer, so a closed stream cannot be used again through
    // it.
    fs.closeFile(file);
    EXPECT_EQ(nullptr, file);

    // A file that does not open is printed on standard output, name and
    // folder; the callers say what it means.
    testsupport::OutputCapture printed;
    EXPECT_EQ(nullptr, fs.openResource("missing.bin"));
    // openFile looks in the root folder while openResource looks in the data folder, so the two
    // messages below name different folders.
    EXPECT_EQ(nullptr, fs.openFile("_packMac")) << "a folder is no file";
    EXPECT_EQ(printed.out.take(),
              "error opening missing.bin\n  at " + std::string(fs.getResourcesPath()) +
                  "\nerror opening _packMac\n  at " + fs.getRootPath() + "\n");
    EXPECT_EQ(printed.err.take(), "");
}

TEST(FileSystemIPhone, DocumentsFolderComesFromTheEnvironmentOrTheCommandLine)
{
    ScratchFolder elsewhere;
    setenv("SKATE_DOCUMENTS", elsewhere.path().c_str(), 1);
    Bundle bundle;
    EXPECT_EQ(elsewhere.path(), FileSystemIPhone::getDocumentsPath());
    // The variable is still set here, so this shows that an explicit path wins over it.
    FileSystemIPhone::setDocumentsPath(bundle.folder.file("Saves").c_str());
    EXPECT_EQ(bundle.folder.file("Saves/"), FileSystemIPhone::getDocumentsPath());
    EXPECT_EQ(bundle.folder.file("Saves/"), FileSystemIPhone().getSavePath());
    // The environment belongs to the whole process; left set, the variable would reach the tests
    // that run afterwards.
    unsetenv("SKATE_DOCUMENTS");
}

TEST(FileSystemIPhone, SaveFilesAreCreatedThenReopenedForUpdate)
{
    Bundle bundle;
    FileSystemIPhone::setDocumentsPath(bundle.folder.file("Documents").c_str());
    FileSystemIPhone fs;
    IFileStream* file = nullptr;
    {
        // Printed on standard output, the path created in the system log.
        testsupport::OutputCapture printed;
        // The first open finds no file and creates it. The enclosing block ends the capture here,
        // so it covers this one call.
        file = fs.openSavefile("options.sav");
        EXPECT_EQ(printed.out.take(),
                  "File \"options.sav\" might not exists... trying to create it.\n  (" + std::string(fs.getSavePath()) +
                      ")\n");
        EXPECT_EQ(printed.err.take(), "Path is " + std::string(fs.getSavePath()) + "options.sav\n");
    }
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(file->canWrite());
    EXPECT_EQ(5u, file->write(reinterpret_cast<const unsigned char*>("hello"), 5));
    fs.closeFile(file);

    file = fs.openSavefile("options.sav");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(5u, file->size());
    // After the seek to 1, reading two bytes takes "el" and leaves the position at 3. The write
    // follows with no seek between, so reading and writing must share one position: "L" replaces
    // the second "l" and the rest stays, giving "helLo".
    file->seek(1);
    unsigned char two[2];
    EXPECT_EQ(2u, file->read(two, 2));
    EXPECT_EQ('e', two[0]);
    EXPECT_EQ(3u, file->tell());
    EXPECT_EQ(1u, file->write(reinterpret_cast<const unsigned char*>("L"), 1));
    fs.closeFile(file);
    EXPECT_EQ("helLo", readWholeFile(bundle.folder.file("Documents/options.sav")));
}

TEST(FileSystemIPhone, MakesTheDocumentsFolderWithItsMissingParents)
{
    // None of the four nested folders exists yet, so a call that made only the last one would
    // fail.
    Bundle bundle;
    FileSystemIPhone::setDocumentsPath(bundle.folder.file("home/share/skate/Documents").c_str());
    EXPECT_TRUE(FileSystemIPhone::makeDocumentsFolder());
    EXPECT_TRUE(FileSystemIPhone::makeDocumentsFolder()) << "an existing folder is fine";
    FileSystemIPhone fs;
    IFileStream* file = fs.openSavefile("profile.sav");
    ASSERT_NE(nullptr, file);
    fs.closeFile(file);

    // The temporary stream is closed at the end of this statement, so the file exists before a
    // folder is asked for beneath it.
    std::ofstream(bundle.folder.file("blocker")) << "a file";
    FileSystemIPhone::setDocumentsPath(bundle.folder.file("blocker/Documents").c_str());
    EXPECT_FALSE(FileSystemIPhone::makeDocumentsFolder()) << "a file stands in the way";
}

TEST(FileSystemIPhone, ComparesModificationTimes)
{
    ScratchFolder folder;
    const std::string older = folder.file("older");
    const std::string newer = folder.file("newer");
    ASSERT_TRUE(ByteWriter().raw("a").writeFile(older));
    ASSERT_TRUE(ByteWriter().raw("b").writeFile(newer));
    // Two files written in quick succession may carry the same time, so a gap of ten seconds is
    // set by hand. The last check below shows that a missing file gives false, not "newer".
    std::filesystem::last_write_time(older, std::filesystem::last_write_time(newer) - std::chrono::seconds(10));
    FileSystemIPhone fs;
    EXPECT_TRUE(fs.isFileNewerThan(newer.c_str(), older.c_str()));
    EXPECT_FALSE(fs.isFileNewerThan(older.c_str(), newer.c_str()));
    EXPECT_FALSE(fs.isFileNewerThan(newer.c_str(), folder.file("missing").c_str()));
}

TEST(StreamReader, ReadsTextsUpToTheBufferAndSaysWhenOneDidNotFit)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool fits;
        size_t length; // of the text read
        uint64_t leftInStream;
    };
    const std::string t255(255, 'x');
    const std::string t256(256, 'y');
    // Each text is a four-byte length and then its bytes. A 256-byte text takes 260 bytes: the
    // reader consumes 4 + 255, leaving 1. A negative length consumes only itself, so the 3 bytes
    // of "abc" remain. When 10 bytes are announced and 3 are there, those 3 are kept and the
    // result is still false.
    const Case cases[] = {
        { "255 bytes fit", ByteWriter().string(t255).bytes(), true, 255, 0 },
        { "256 bytes leave one behind", ByteWriter().string(t256).bytes(), false, 255, 1 },
        { "empty", ByteWriter().string("").bytes(), true, 0, 0 },
        { "negative length", ByteWriter().int32(-3).raw("abc").bytes(), false, 0, 3 },
        { "text cut short", ByteWriter().int32(10).raw("abc").bytes(), false, 3, 0 },
        { "length cut short", { 0x01, 0x00 }, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileStream stream(c.bytes.data(), c.bytes.size());
        char buffer[256];
        EXPECT_EQ(c.fits, StreamReader::readString(&stream, buffer, sizeof buffer));
        // The buffer starts uninitialized, so strlen is valid only because the reader terminates
        // the text in the failing cases too.
        EXPECT_EQ(c.length, std::strlen(buffer));
        EXPECT_EQ(c.leftInStream, stream.size() - stream.tell());
    }
}

TEST(PlatformFile, AFailedAtomicWriteKeepsThePreviousFile)
{
    ScratchFolder folder;
    const std::string path = folder.file("gameprofile.sav");
    ASSERT_TRUE(PlatformFile::writeAtomically(path.c_str(), "first", 5));
    EXPECT_EQ("first", readWholeFile(path));
    ASSERT_TRUE(PlatformFile::writeAtomically(path.c_str(), "second", 6));
    EXPECT_EQ("second", readWholeFile(path));

    // The temporary file cannot be created where a folder stands; the
    // system's reason comes back.
    std::filesystem::create_directory(path + ".tmp");
    std::string why;
    EXPECT_FALSE(PlatformFile::writeAtomically(path.c_str(), "third", 5, &why));
    EXPECT_EQ("Is a directory", why);
    EXPECT_EQ("second", readWholeFile(path));
    // The missing parent folders are not created here, unlike with makeDocumentsFolder. The reason
    // from the call before is replaced, not added to.
    EXPECT_FALSE(PlatformFile::writeAtomically(folder.file("no/such/folder").c_str(), "x", 1, &why));
    EXPECT_EQ("No such file or directory", why);
}
