// The overlay's record packs and resource manager: keys, the search, the
// three modes, hostile tables and records, and which pack or file a memory
// stream reads.

#include "OverlayFolders.h"
#include "System/COrvixMemoryStream.h"
#include "System/COrvixResFile.h"
#include "System/COrvixResourceManager.h"
#include "packkit/OverlayPackWriter.h"
#include "support/CapturedLog.h"

#include <cstring>

namespace overlaytest {
namespace {

using orvix::COrvixMemoryStream;
using orvix::COrvixResFile;
using orvix::COrvixResourceManager;
using orvix::SResRecord;
using packkit::OverlayPackWriter;

class OverlayPackTest : public OverlayFolders
{
protected:
    // The stream class keeps the manager in static state, while manager dies with this fixture, so
    // the pointer is cleared first.
    ~OverlayPackTest() override { COrvixMemoryStream::SetResourceManager(nullptr); }

    // Writes the pack into the bundle and opens it.
    bool open(COrvixResFile& pack, const Bytes& bytes, const char* name = "test.pak")
    {
        // Writing under a name already used replaces that file, so tests that read from several
        // packs side by side give each its own name.
        writeBundle(name, bytes);
        return pack.Open(name);
    }

    // Returns the whole buffer, not just the bytes read. The 0xcc filler shows which bytes
    // ReadRecord left untouched, and expected is its return value, which may be 0 or -1. A missing
    // record fails the test and gives back plain filler.
    Bytes read(COrvixResFile& pack, const char* name, unsigned capacity, int expected)
    {
        const SResRecord* record = pack.FindRecord(name);
        EXPECT_NE(record, nullptr) << name;
        Bytes out(capacity, 0xcc);
        if (record) {
            EXPECT_EQ(pack.ReadRecord(record, out.data(), capacity), expected) << name;
        }
        return out;
    }

    // Memory streams asking the manager.
    std::string streamed(const char* name)
    {
        // Set on each call, since the stream looks its name up through the static manager while it
        // is being constructed.
        COrvixMemoryStream::SetResourceManager(&manager);
        COrvixMemoryStream stream(name);
        return std::string(stream.GetData(), stream.GetData() + stream.GetLength());
    }

    // Checks each add, so a record the writer turns down shows up here and not as a puzzling
    // failed search later.
    static Bytes Pack(OverlayPackWriter::Mode mode, std::initializer_list<std::pair<const char*, std::string>> records)
    {
        OverlayPackWriter writer(mode);
        for (const auto& record : records)
            EXPECT_TRUE(writer.add(record.first, record.second));
        return writer.bytes();
    }

    COrvixResourceManager manager;
};

// A key is built as key * 31 + byte in 32 bits, after folding to lower case and turning '/' into
// '\\' (92). So "ab" gives 97 * 31 + 98 = 3105, and the byte 0xff counts as -1, giving 0xffffffff.
TEST(OverlayKeyTest, KeysFoldCaseAndSeparatorsAndCountBytesSigned)
{
    struct Case
    {
        const char* name;
        uint32_t key;
    };
    const Case cases[] = {
        { "", 0 },
        { "a", 97 },
        { "/", 92 },
        { "\\", 92 },
        { "ab", 3105 },
        { "AB", 3105 },
        { "\xff", 0xffffffffu },
        { "A/b", 97 * 961 + 92 * 31 + 98 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(COrvixResFile::ComputeHash(c.name), c.key) << c.name;
        // The writer computes keys with its own code; if the two disagreed, packs made by these
        // tests could not be searched.
        EXPECT_EQ(OverlayPackWriter::key(c.name), c.key) << c.name;
    }
    // Only the first 127 characters enter the key, so the tail changes nothing.
    EXPECT_EQ(COrvixResFile::ComputeHash(std::string(127, 'x').c_str()),
              COrvixResFile::ComputeHash((std::string(127, 'x') + "tail").c_str()));
    // An array and not a literal, because strlwr changes the text in place. It leaves the slash
    // alone; only keys fold separators.
    char text[] = "Font1.BSPRITE/Ab";
    EXPECT_STREQ(orvix::strlwr(text), "font1.bsprite/ab");
}

TEST_F(OverlayPackTest, EveryModeFindsItsRecordsByAnyCase)
{
    const std::string bin(100, 'b');
    for (OverlayPackWriter::Mode mode : { OverlayPackWriter::STORED, OverlayPackWriter::ZLIB }) {
        COrvixResFile pack;
        ASSERT_TRUE(open(pack, Pack(mode, { { "EN.bin", bin }, { "dir/menu.gtx", "gtx" }, { "empty", "" } })));
        // The end marker that closes the table is not counted.
        EXPECT_EQ(pack.GetRecordCount(), 3);
        const SResRecord* record = pack.FindRecord("en.BIN");
        ASSERT_NE(record, nullptr);
        // The size is that of the unpacked data in both modes, so callers can allocate from it
        // without knowing the mode.
        EXPECT_EQ(pack.GetRecordSize(record), 100u);
        EXPECT_EQ(AsString(read(pack, "EN.bin", 100, 100)), bin);
        // Comparing pointers shows that both spellings lead to the same table entry.
        EXPECT_EQ(pack.FindRecord("DIR\\Menu.gtx"), pack.FindRecord("dir/menu.gtx"));
        EXPECT_EQ(AsString(read(pack, "dir/menu.gtx", 3, 3)), "gtx");
        // An empty record is found and reads as 0 bytes, which differs from a name that is not
        // there; the one byte of filler stays.
        EXPECT_EQ(read(pack, "empty", 1, 0), Of({ 0xcc }));
        EXPECT_EQ(pack.FindRecord("EN.off"), nullptr);
        testsupport::CaptureLog();
        // One character over the limit. Keys ignore everything past 127, so a longer name could
        // otherwise match a record that merely shares its beginning.
        EXPECT_EQ(pack.FindRecord(std::string(128, 'x').c_str()), nullptr);
        const std::string log = testsupport::CapturedLog();
        EXPECT_NE(log.find("a record name is at most 127 characters"), std::string::npos) << log;
    }
}

TEST_F(OverlayPackTest, TheSearchCoversTheRecordsButNotTheEndMarker)
{
    // The end marker's key is 0, the key of the empty name.
    COrvixResFile empty;
    ASSERT_TRUE(open(empty, Pack(OverlayPackWriter::STORED, {})));
    EXPECT_EQ(empty.GetRecordCount(), 0);
    // A search that ran over the marker would match here, as both keys are 0.
    EXPECT_EQ(empty.FindRecord(""), nullptr);
    EXPECT_EQ(empty.FindRecord("a"), nullptr);

    // The largest key sorts last in unsigned order, the marker after it.
    COrvixResFile pack;
    // The keys are 0xffffffff, 97 and 98. Compared as signed numbers the first would be -1 and
    // belong at the front, and a search through the table could miss it.
    ASSERT_TRUE(open(pack, Pack(OverlayPackWriter::STORED, { { "\xff", "top" }, { "a", "1" }, { "b", "2" } })));
    EXPECT_EQ(pack.FindRecord(""), nullptr);
    for (const char* name : { "a", "b", "\xff" })
        EXPECT_NE(pack.FindRecord(name), nullptr) << name;
    EXPECT_EQ(AsString(read(pack, "\xff", 3, 3)), "top");
}

TEST_F(OverlayPackTest, AStoredRecordOverTheCapacityLeavesTheDestinationAlone)
{
    COrvixResFile pack;
    ASSERT_TRUE(open(pack, Pack(OverlayPackWriter::STORED, { { "a", "abcd" } })));
    testsupport::CaptureLog();
    // Four bytes do not fit three: the read gives -1 and copies nothing, not even the part that
    // would fit.
    EXPECT_EQ(read(pack, "a", 3, -1), Of({ 0xcc, 0xcc, 0xcc }));
    EXPECT_NE(testsupport::CapturedLog().find("test.pak"), std::string::npos);
}

TEST_F(OverlayPackTest, AZlibRecordUnpacksUpToTheSmallerOfItsSizeAndTheCapacity)
{
    COrvixResFile pack;
    ASSERT_TRUE(open(pack, Pack(OverlayPackWriter::ZLIB, { { "a", "abcdef" } })));
    // Unlike a stored record, a packed one may be read in part: min(6, 4) gives 4 bytes. With a
    // capacity of 8 the next read gives 6 and leaves the last two as filler.
    EXPECT_EQ(read(pack, "a", 4, 4), Text("abcd"));
    EXPECT_EQ(read(pack, "a", 8, 6), Join({ Text("abcdef"), Of({ 0xcc, 0xcc }) }));
}

TEST_F(OverlayPackTest, ReservedModeDataIsNeverHandedOut)
{
    COrvixResFile pack;
    ASSERT_TRUE(open(pack, Pack(OverlayPackWriter::RESERVED, { { "a", "abc" } })));
    // The record is still found by name, but reading it yields 0 bytes and leaves the buffer as it
    // was.
    EXPECT_EQ(read(pack, "a", 3, 0), Of({ 0xcc, 0xcc, 0xcc }));
    manager.AddResFile(&pack);
    testsupport::CaptureLog();
    EXPECT_EQ(streamed("a"), "");
    testsupport::DropCapturedLog();
}

// Each damage, its file refused or its record read as nothing, with a
// logged line that names the pack.
TEST_F(OverlayPackTest, HostilePacksAreRefusedAtOpen)
{
    // The table is an 8-byte header that starts with the count, then 8 bytes for each record and
    // the end marker: 8 + 3 * 8 = 32. An entry holds the key and then the offset, so the offsets
    // of "a", "b" and the end sit at 12, 20 and 28. Each body is a 4-byte size and the data: 32 +
    // 4 + 2 = 38, 38 + 4 + 1 = 43.
    const Bytes good = Pack(OverlayPackWriter::STORED, { { "a", "xy" }, { "b", "z" } });
    // Offsets: "a" 32, "b" 38, end 43.
    auto patched = [&](size_t at, std::initializer_list<int> bytes) {
        // Works on a copy, so each case carries one damage only. Numbers are little-endian and
        // these offsets are below 256, so patching the first byte is enough.
        Bytes damaged = good;
        std::copy(bytes.begin(), bytes.end(), damaged.begin() + at);
        return damaged;
    };
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // For instance, 31 bytes are one short of the table, an offset of 34 leaves "a" only 2 bytes
    // where its size field needs 4, and 44 is one past the file's 43 bytes.
    const Case cases[] = {
        { "no header", Of({ 1, 0, 0 }) },
        { "a table cut short", Bytes(good.begin(), good.begin() + 31) },
        { "a negative count", patched(0, { 0xff, 0xff, 0xff, 0xff }) },
        { "a count past the file", patched(0, { 9 }) },
        { "descending offsets", patched(20, { 31 }) },
        { "a body inside the table", patched(12, { 24 }) },
        { "a body shorter than its size field", patched(20, { 34 }) },
        { "an end past the file", patched(28, { 44 }) },
    };
    for (const Case& c : cases) {
        COrvixResFile pack;
        testsupport::CaptureLog();
        EXPECT_FALSE(open(pack, c.bytes)) << c.what;
        const std::string log = testsupport::CapturedLog();
        EXPECT_NE(log.find("pack test.pak refused"), std::string::npos) << c.what << ": " << log;
        // A refused pack stays closed but can still be asked: it has no records and finds nothing.
        EXPECT_FALSE(pack.IsOpen());
        EXPECT_EQ(pack.GetRecordCount(), 0);
        EXPECT_EQ(pack.FindRecord("a"), nullptr);
    }
    COrvixResFile pack;
    // The undamaged bytes open, so the refusals above come from the patches.
    EXPECT_TRUE(open(pack, good));
    testsupport::CaptureLog();
    EXPECT_FALSE(pack.Open("missing.pak"));
    const std::string log = testsupport::CapturedLog();
    EXPECT_NE(log.find("pack missing.pak refused: it cannot be opened"), std::string::npos) << log;
}

TEST_F(OverlayPackTest, DamagedRecordsGiveEmptyStreams)
{
    Bytes zlib = Pack(OverlayPackWriter::ZLIB, { { "a", std::string(64, 'a') }, { "b", "bb" } });
    // Header 8, two entries and the end marker 24, size field 4, then 3 bytes into the stream. The
    // table stays valid, so the pack opens and the damage shows only on reading.
    zlib[8 + 24 + 4 + 3] ^= 0xff; // inside the first record's zlib stream
    Bytes lyingSize = Pack(OverlayPackWriter::STORED, { { "c", "cc" } });
    // With one record the table ends at 8 + 2 * 8 = 24, where the size field begins. It now claims
    // 200 bytes although the body holds 2.
    lyingSize[24] = 200; // the stored size of "c"
    Bytes hugeSize = Pack(OverlayPackWriter::ZLIB, { { "d", "d" } });
    // All four size bytes become 0x7f, a claim of 2,139,062,143 bytes for a record of one.
    std::fill(hugeSize.begin() + 24, hugeSize.begin() + 28, 0x7f);

    COrvixResFile first, second, third;
    ASSERT_TRUE(open(first, zlib, "zlib.pak"));
    ASSERT_TRUE(open(second, lyingSize, "size.pak"));
    ASSERT_TRUE(open(third, hugeSize, "huge.pak"));
    struct Case
    {
        COrvixResFile* pack;
        const char* name;
        const char* file;
    };
    const Case cases[] = { { &first, "a", "zlib.pak" }, { &second, "c", "size.pak" }, { &third, "d", "huge.pak" } };
    for (const Case& c : cases) {
        // Removes all three so that only the pack under test can answer, and so that a free slot
        // is left for it. Removing a pack that was never added does nothing.
        manager.RemoveResFile(&first);
        manager.RemoveResFile(&second);
        manager.RemoveResFile(&third);
        manager.AddResFile(c.pack);
        testsupport::CaptureLog();
        EXPECT_EQ(streamed(c.name), "") << c.name;
        const std::string log = testsupport::CapturedLog();
        EXPECT_NE(log.find(c.file), std::string::npos) << log;
    }
    manager.AddResFile(&first);
    EXPECT_EQ(streamed("b"), "bb"); // the record beside the damaged one reads
}

TEST_F(OverlayPackTest, TheManagerAsksSlotZeroFirstAndHoldsTwoPacks)
{
    COrvixResFile res, other, third;
    // Two packs hold "menu.gtx" with different contents, so the text read tells which of them
    // answered.
    ASSERT_TRUE(open(res, Pack(OverlayPackWriter::STORED, { { "menu.gtx", "res" } }), "ovq_res.pak"));
    ASSERT_TRUE(open(other, Pack(OverlayPackWriter::ZLIB, { { "menu.gtx", "other" }, { "o", "1" } }), "o.pak"));
    ASSERT_TRUE(open(third, Pack(OverlayPackWriter::STORED, { { "t", "3" } }), "t.pak"));

    manager.AddResFile(&res);
    manager.AddResFile(&res); // already there: slot 1 stays free
    manager.AddResFile(&other);
    manager.AddResFile(&third); // both slots taken
    const SResRecord* record = nullptr;
    COrvixResFile* pack = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(manager.FindRecord("MENU.gtx", &record, &pack, &size));
    EXPECT_EQ(pack, &res);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(streamed("menu.gtx"), "res");
    EXPECT_EQ(streamed("o"), "1");
    EXPECT_EQ(streamed("t"), "");
    // A failed search also clears the outputs, which still held the values of the successful one
    // above.
    EXPECT_FALSE(manager.FindRecord("t", &record, &pack, &size));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(pack, nullptr);
    EXPECT_EQ(size, 0u);

    manager.RemoveResFile(&res);
    // With res gone the search reaches the record of the same name that it had been hiding.
    EXPECT_EQ(streamed("menu.gtx"), "other");
    // The add that was dropped while both slots were taken now succeeds in the slot that res
    // freed.
    manager.AddResFile(&third);
    EXPECT_EQ(streamed("t"), "3");
}

TEST_F(OverlayPackTest, APackRecordComesBeforeTheLooseFile)
{
    COrvixResFile pack;
    ASSERT_TRUE(open(pack, Pack(OverlayPackWriter::ZLIB, { { "EN.bin", "packed" } })));
    writeBundle("EN.bin", Text("loose"));
    writeBundle("DE.bin", Text("loose DE"));
    // No pack has been added yet, so the stream falls back to the file in the bundle folder.
    EXPECT_EQ(streamed("EN.bin"), "loose");
    manager.AddResFile(&pack);
    EXPECT_EQ(streamed("EN.bin"), "packed");
    // The pack has no such record, so the loose file is still read while a pack is present.
    EXPECT_EQ(streamed("DE.bin"), "loose DE");
}

} // namespace
} // namespace overlaytest
