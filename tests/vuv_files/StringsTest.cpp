// The resource library and the catalogue's string tables in "strings.bar".

#include "support/CatalogueFolders.h"
#include "VUV/VUVLZMAFile.h"
#include "VUV/VUVResLib.h"
#include "VUV/VUVcStr.h"
#include "packkit/VuvPackWriter.h"
#include "packkit/VuvResLibWriter.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

namespace {

using packkit::ByteWriter;
using packkit::VuvResLibWriter;
using Bytes = std::vector<uint8_t>;

// Lets a unique_ptr hand the library to Close, so each test releases it even when an assertion
// leaves the test early. A refused Open gives null, for which the deleter is not called.
struct LibraryCloser
{
    void operator()(vuv::VUVResLib* library) const { vuv::VUVResLib::Close(library); }
};
using Library = std::unique_ptr<vuv::VUVResLib, LibraryCloser>;

// Open takes a full path, so the file is written to the bundle folder and addressed there. Each
// call overwrites the same "lib".
Library openLibrary(const CatalogueFolders& folders, const Bytes& bytes)
{
    folders.bundle("lib", bytes);
    return Library(vuv::VUVResLib::Open(folders.folder.file("app/_packMac/lib").c_str()));
}

// The values count up from 1, so an entry read from the wrong place shows in its bytes. They fit a
// byte up to n = 255.
Bytes counted(int n)
{
    Bytes bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[size_t(i)] = uint8_t(i + 1);
    return bytes;
}

TEST(VuvResLib, FindsEntriesFromTheOffsetTable)
{
    CatalogueFolders folders;
    // N = 3, offsets 0, 10, 14: entry 0 is 10 bytes at 14, entry 1 is 4 at 24.
    ByteWriter file;
    // The data begins at 14 because the table takes 2 + 3 * 4 bytes. Offsets count from there.
    file.int16(3).int32(0).int32(10).int32(14).raw(counted(14));
    Library library = openLibrary(folders, file.bytes());
    ASSERT_TRUE(library);
    // N offsets describe N - 1 entries, since an entry ends where the next offset begins and the
    // last offset only marks the end.
    EXPECT_EQ(library->entryCount(), 2);
    Bytes entry;
    ASSERT_TRUE(library->ReadFile(entry, 0, 100));
    EXPECT_EQ(entry, Bytes({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    ASSERT_TRUE(library->ReadFile(entry, 1, 100));
    EXPECT_EQ(entry, Bytes({ 11, 12, 13, 14 }));
    EXPECT_FALSE(library->ReadFile(entry, 2, 100)) << "index N - 1";
    // Reading goes forward through the file, so entry 0 cannot be had again once entry 1 was read.
    EXPECT_FALSE(library->ReadFile(entry, 0, 100)) << "backwards";
}

TEST(VuvResLib, SkipsForwardToLaterEntries)
{
    CatalogueFolders folders;
    Library library =
        openLibrary(folders, VuvResLibWriter::library({ counted(3), { 9 }, { 7, 7 }, { 5, 5, 5 } }).bytes());
    ASSERT_TRUE(library);
    Bytes entry;
    // Entries 0 and 1, 3 + 1 bytes, are passed over to reach this one.
    ASSERT_TRUE(library->ReadFile(entry, 2, 100));
    EXPECT_EQ(entry, Bytes({ 7, 7 }));
    ASSERT_TRUE(library->ReadFile(entry, 3, 100));
    EXPECT_EQ(entry, Bytes({ 5, 5, 5 }));
    EXPECT_FALSE(library->ReadFile(entry, -1, 100));
}

TEST(VuvResLib, RefusesBadTablesAndShortOrOversizedEntries)
{
    CatalogueFolders folders;
    // Decreasing offsets 4 and 2 would give entry 1 a size of -2. In "offset past the file" entry
    // 0 claims 9 bytes where 4 follow. The short table has 4 of the 12 bytes that N = 3 needs.
    const struct
    {
        const char* what;
        Bytes bytes;
    } refused[] = {
        { "N = 0", ByteWriter().int16(0).bytes() },
        { "N < 0", ByteWriter().int16(-2).int32(0).bytes() },
        { "short table", ByteWriter().int16(3).int32(0).bytes() },
        { "decreasing offsets", ByteWriter().int16(3).int32(0).int32(4).int32(2).raw(counted(4)).bytes() },
        { "negative offset", ByteWriter().int16(2).int32(-1).int32(0).bytes() },
        { "offset past the file", ByteWriter().int16(2).int32(0).int32(9).raw(counted(4)).bytes() },
        { "empty file", {} },
    };
    for (const auto& c : refused)
        EXPECT_FALSE(openLibrary(folders, c.bytes)) << c.what;
    EXPECT_FALSE(vuv::VUVResLib::Open("no such file"));
    // The file reader under it prints its failure; the library names the file.
    vuv::VUVLZMAFile* missing = nullptr;
    const testsupport::Printed printed =
        testsupport::PrintedBy([&] { missing = vuv::VUVLZMAFile::Open("no such file"); });
    EXPECT_FALSE(missing);
    EXPECT_EQ(printed.out, "file open err\n");
    EXPECT_EQ(printed.err, "");

    // Unlike N = 0, a lone offset is a valid table, so the library opens but has nothing to read.
    Library single = openLibrary(folders, ByteWriter().int16(1).int32(0).bytes());
    ASSERT_TRUE(single);
    Bytes entry;
    EXPECT_FALSE(single->ReadFile(entry, 0, 100)) << "N = 1 holds no entry";

    Library library = openLibrary(folders, VuvResLibWriter::library({ counted(8) }).bytes());
    ASSERT_TRUE(library);
    // An entry of 8 bytes against a limit of 7 is refused as a whole and not cut to fit.
    EXPECT_FALSE(library->ReadFile(entry, 0, 7)) << "over the caller's limit";
}

// Loads "strings.bar" holding the given languages, as language 0.
struct Strings : CatalogueFolders
{
    // The string buffers are static and shared by all tests, so they are allocated here and freed
    // in the destructor, which runs before the folders of the base class go away.
    Strings() { vuv::VUVcStr::AllocStringBuffers(); }
    ~Strings() { vuv::VUVcStr::Free(); }

    void load(const Bytes& library, int language = 0)
    {
        bundle("strings.bar", library);
        // LoadTexts returns 1 even when no usable table was found, as the last test shows, so this
        // says nothing about the texts; they have to be checked through GetNSString.
        EXPECT_EQ(vuv::VUVcStr::LoadTexts(language), 1);
    }
};

TEST(VuvcStr, ReadsTheTextsOfALanguage)
{
    Strings strings;
    // The last character of the third text takes four bytes in UTF-8 and two units in UTF-16, so
    // "Last" is found only if offsets count units and not characters.
    const std::vector<std::string> english{ "Buy", "", "caf\xC3\xA9 \xF0\x9F\x9B\xB9", "Last" };
    const std::vector<std::string> french{ "[FR] Buy", "x" };
    strings.load(VuvResLibWriter::strings({ english, french }).bytes());
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(vuv::VUVcStr::GetNSString(id), english[size_t(id)]) << id;
    EXPECT_EQ(vuv::VUVcStr::GetNSString(52), "");
    EXPECT_EQ(vuv::VUVcStr::GetNSString(-1), "");

    // The second language replaces the first in the same buffers. It has two texts, so id 3 must
    // not bring back "Last" from the English ones.
    strings.load(VuvResLibWriter::strings({ english, french }).bytes(), 1);
    EXPECT_EQ(vuv::VUVcStr::GetNSString(0), "[FR] Buy");
    EXPECT_EQ(vuv::VUVcStr::GetNSString(1), "x");
    EXPECT_EQ(vuv::VUVcStr::GetNSString(3), "") << "an offset past the texts";
}

TEST(VuvcStr, ReadsTextZeroFromUnitZeroAndUndoesTheWrap)
{
    Strings strings;
    // Text 0 "a", text 1 starts at 33,000 units (66,000 bytes, stored as
    // 66,000 - 65,536 = 464): beyond the buffer, so empty.
    const Bytes texts = packkit::VuvPackWriter::utf16(std::string("a\0b\0", 4));
    // K = 3 is followed by the byte offsets of texts 1 to 3; text 0 has none and starts at unit 0.
    // Halved they are 2, 1 and 232. As 1 is below 2, 32,768 units are added from there on, giving
    // 32,769 and 33,000, both far past the four units of text.
    Bytes offsets = ByteWriter().int16(3).int16(4).int16(2).int16(int16_t(464)).bytes();
    strings.load(VuvResLibWriter::library({ texts, offsets }).bytes());
    EXPECT_EQ(vuv::VUVcStr::GetNSString(0), "a");
    EXPECT_EQ(vuv::VUVcStr::GetNSString(1), "b") << "offset 4 bytes is unit 2";
    // The array has no place for text 0, so index 1 holds the start of text 2.
    EXPECT_EQ(vuv::VUVcStr::_StrMgr_Offsets[1], 1 + 32768) << "below the previous one: wrapped";
    EXPECT_EQ(vuv::VUVcStr::_StrMgr_Offsets[2], 232 + 32768);
    EXPECT_EQ(vuv::VUVcStr::GetNSString(2), "");
    EXPECT_EQ(vuv::VUVcStr::GetNSString(3), "");
}

TEST(VuvcStr, RefusesOversizedEntriesAndReadsEmpty)
{
    Strings strings;
    // The explicit length keeps the zeros that end the texts; without it the string would stop
    // after "a".
    const Bytes texts = packkit::VuvPackWriter::utf16(std::string("a\0b\0", 4));
    Bytes tooMany = ByteWriter().int16(52).bytes();
    // An entry of 104 bytes holds K and 51 offsets, so the size passes while K = 52 asks for one
    // offset too many.
    tooMany.resize(104);
    const struct
    {
        const char* what;
        Bytes library;
    } cases[] = {
        { "K = 52", VuvResLibWriter::library({ texts, tooMany }).bytes() },
        { "offsets entry over 104 bytes", VuvResLibWriter::library({ texts, Bytes(106, 0) }).bytes() },
        { "K beyond the entry", VuvResLibWriter::library({ texts, ByteWriter().int16(5).int16(4).bytes() }).bytes() },
        { "text over 2,074 units",
          VuvResLibWriter::library({ Bytes(4150, 'a'), ByteWriter().int16(0).bytes() }).bytes() },
        { "one entry only", VuvResLibWriter::library({ texts }).bytes() },
    };
    for (const auto& c : cases) {
        // Good texts are loaded and checked first, so a refused library must also remove what was
        // there before.
        strings.load(VuvResLibWriter::strings({ { "x", "y" } }).bytes());
        ASSERT_EQ(vuv::VUVcStr::GetNSString(1), "y");
        strings.load(c.library);
        EXPECT_EQ(vuv::VUVcStr::GetNSString(0), "") << c.what;
        EXPECT_EQ(vuv::VUVcStr::GetNSString(1), "") << c.what;
    }
    // With the file gone loading still returns 1, and the texts of the last library must not
    // remain.
    std::remove(strings.folder.file("app/_packMac/strings.bar").c_str());
    EXPECT_EQ(vuv::VUVcStr::LoadTexts(0), 1);
    EXPECT_EQ(vuv::VUVcStr::GetNSString(0), "");
    EXPECT_EQ(vuv::VUVcStr::LoadTexts(6), 1);
}

} // namespace
