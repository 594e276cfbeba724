/*
 * Feeds constant tables and array files to their readers and checks the values found and the
 * errors printed. Tables are built in memory, then either written into a bundle for the
 * PyDataConstants constructor to load or passed to reloadData through a memory stream, after which
 * getConstant looks values up by class and member name. A capture has to start before the call
 * whose errors are wanted, and TablesSaid then collects them.
 */
#include "Data/PyData/PyDataArrays.h"
#include "Data/PyData/PyDataConstants.h"
#include "DataReloader/DataReloaderManager.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/FileSystem/MemoryFileStream.h"
#include "packkit/ByteWriter.h"
#include "packkit/ConstantTableWriter.h"
#include "support/CapturedLog.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using packkit::ByteWriter;
using packkit::ConstantTableWriter;
using testsupport::ScratchFolder;

namespace {

// The name passed here is the one the error messages quote. Reading again into the same object
// adds to what it holds, which the tests below rely on.
void read(PyDataConstants& constants, const std::vector<uint8_t>& file)
{
    MemoryFileStream stream(file.data(), file.size());
    constants.reloadData(&stream, "test_pycst.bin");
}

// What the tables said while captured (CaptureLog): their errors, through
// the game log's error() on standard output; nothing on standard error.
std::string TablesSaid()
{
    const testsupport::Printed printed = testsupport::CapturedStreams();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns a string.
    EXPECT_EQ(printed.err, "");
    return printed.out;
}

} // namespace

TEST(PyDataConstants, ReadsTheThreeTablesLaterDefinitionsWinning)
{
    ScratchFolder bundle;
    std::filesystem::create_directory(bundle.file("_packMac"));
    FileSystemIPhone::setBundlePath(bundle.path().c_str());
    ConstantTableWriter system;
    // MaxSpeed is 10 here and 12 in the gameplay table, and 12 must win. JumpHeight appears only
    // here and must still be 3 afterwards: a later table replaces single members, not the whole
    // class.
    system.addClass("Skater").addMember("MaxSpeed", 10).addMember("JumpHeight", 3);
    system.addClass("Camera").addMember("Distance", -40);
    ASSERT_TRUE(system.writeFile(bundle.file("_packMac/system_pycst.bin")));
    ConstantTableWriter gameplay;
    gameplay.addClass("Skater").addMember("MaxSpeed", 12).addMember("Gravity", 981);
    ASSERT_TRUE(gameplay.writeFile(bundle.file("_packMac/Gameplay_pycst.bin")));

    FileSystemIPhone fs;
    DataReloaderManager reloader;
    // The constructor does the loading, so the capture has to be running before it. The metatypes
    // table was never written; its error must not stop the other two from loading.
    testsupport::CaptureLog();
    const PyDataConstants constants(fs, reloader);
    EXPECT_NE(std::string::npos, TablesSaid().find("ERROR: Can't load the file \"metatypes_pycst.bin\"\n"));

    EXPECT_EQ(12, constants.getConstant("Skater", "MaxSpeed"));
    EXPECT_EQ(3, constants.getConstant("Skater", "JumpHeight"));
    EXPECT_EQ(981, constants.getConstant("Skater", "Gravity"));
    EXPECT_EQ(-40, constants.getConstant("Camera", "Distance"));

    testsupport::CaptureLog();
    // A failed lookup returns 0, which a real constant could also hold; only the logged error
    // tells the two apart. An unknown class is reported as such, with no second complaint about
    // the member.
    EXPECT_EQ(0, constants.getConstant("skater", "MaxSpeed")) << "class names compare exactly";
    EXPECT_EQ(0, constants.getConstant("Skater", "maxspeed"));
    EXPECT_EQ("ERROR: Invalid class name:\nERROR: skater\nERROR: Invalid member name:\nERROR: maxspeed\n",
              TablesSaid());

    testsupport::CaptureLog();
    EXPECT_EQ(0, constants.getConstant(nullptr, "MaxSpeed"));
    EXPECT_EQ(0, constants.getConstant("Skater", nullptr));
    EXPECT_EQ("ERROR: Invalid constant: no class or member name\nERROR: Invalid constant: no class or member name\n",
              TablesSaid());
}

TEST(PyDataConstants, NamesOfUpTo255BytesFit)
{
    const std::string name255(255, 'n');
    const std::string name256(256, 'm');
    PyDataConstants constants;
    read(constants, ConstantTableWriter().addClass(name255).addMember(name255, 7).bytes());
    EXPECT_EQ(7, constants.getConstant(name255.c_str(), name255.c_str()));

    testsupport::CaptureLog();
    // The 256-byte class name is one byte too long. Class A comes before it and is kept.
    read(constants,
         ConstantTableWriter().addClass("A").addMember("kept", 1).addClass(name256).addMember("x", 2).bytes());
    // Here the class name is good and the first member name is too long. Reading stops there, so
    // "after" is never stored although its own name would fit.
    read(constants, ConstantTableWriter().addClass("B").addMember(name256, 3).addMember("after", 4).bytes());
    EXPECT_EQ("ERROR: Name buffer too small for the class name. (Or the data is malformed)\n"
              "ERROR: in \"test_pycst.bin\"\n"
              "ERROR: name buffer too small for member name. (Or the data is malformed)\n"
              "ERROR: in \"test_pycst.bin\"\n",
              TablesSaid());
    EXPECT_EQ(1, constants.getConstant("A", "kept")) << "what was read before the fault stays";
    // This lookup logs errors of its own, which are not under test; the capture keeps them off the
    // output and is then dropped.
    testsupport::CaptureLog();
    EXPECT_EQ(0, constants.getConstant("B", "after"));
    testsupport::DropCapturedLog();
}

TEST(PyDataConstants, HostileTablesEndInALoggedError)
{
    ConstantTableWriter table;
    table.addClass("Skater").addMember("MaxSpeed", 10).addMember("Gravity", 981);
    table.addClass("Camera").addMember("Distance", -40);
    const ByteWriter whole = table.build();
    const std::vector<uint8_t>& bytes = whole.bytes();
    // Cutting at the end of each field leaves a file whose counts still promise more than follows.
    // The last field ends where the file does, and that uncut table is valid, so it is skipped.
    for (size_t end : whole.fieldEnds()) {
        if (end == bytes.size())
            continue;
        SCOPED_TRACE("cut at " + std::to_string(end));
        PyDataConstants constants;
        testsupport::CaptureLog();
        read(constants, std::vector<uint8_t>(bytes.begin(), bytes.begin() + end));
        EXPECT_NE(std::string::npos, TablesSaid().find("\"test_pycst.bin\""));
    }
    // A table is a class count, then for each class a name, a member count and the members, each a
    // name and a value. The rows give a negative class count, huge counts with data for only one
    // entry, a negative member count and a negative name length. The huge counts must end at the
    // end of the data, not after two billion rounds.
    const std::vector<uint8_t> hostile[] = {
        ByteWriter().int32(-1).bytes(),
        ByteWriter().int32(0x7FFFFFFF).string("C").int32(0x7FFFFFFF).string("m").int32(1).bytes(),
        ByteWriter().int32(1).string("C").int32(-4).bytes(),
        ByteWriter().int32(1).int32(-1).raw("CCCC").bytes(),
    };
    for (const auto& file : hostile) {
        PyDataConstants constants;
        testsupport::CaptureLog();
        read(constants, file);
        EXPECT_NE(std::string::npos, TablesSaid().find("\"test_pycst.bin\""));
    }

    PyDataConstants empty;
    testsupport::CaptureLog();
    read(empty, ByteWriter().int32(0).bytes());
    EXPECT_EQ("", TablesSaid()) << "a table without classes is no error";
}

TEST(PyDataArrays, CallsTheReadersRegisteredForAFileInOrder)
{
    // Static for the plain function pointers; emptied for a repeated run.
    static std::string calls;
    calls.clear();
    PyDataArrays arrays;
    arrays.registerReader("levels.array", [](IStreamBase*) { calls += "a"; });
    arrays.registerReader("levels.array", [](IStreamBase*) { calls += "b"; });
    arrays.registerReader("other.array", [](IStreamBase*) { calls += "x"; });
    // The readers ignore their stream, so an empty one will do. "levels.array" runs its two
    // readers in the order they were registered, giving "ab"; the unknown name runs none, and "x"
    // must not appear.
    MemoryFileStream stream(nullptr, 0);
    arrays.reloadData(&stream, "levels.array");
    arrays.reloadData(&stream, "unknown.array");
    EXPECT_EQ("ab", calls);
}
