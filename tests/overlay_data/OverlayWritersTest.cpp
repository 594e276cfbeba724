// The overlay's format writers against bytes worked out by hand, so that a
// writer cannot drift along with a reader that shares its mistake.

#include "OverlayFolders.h"
#include "packkit/OverlayPackWriter.h"
#include "packkit/OverlaySaveWriter.h"
#include "packkit/OverlayStringTableWriter.h"

#include <zlib.h>

namespace overlaytest {
namespace {

using packkit::OverlayPackWriter;

// Keys: "a" 97, "b" 98, "\xff" 0xFFFFFFFF (the byte counts as -1).
TEST(OverlayPackWriterTest, StoredRecordsSortByUnsignedKeyBehindAnEndMarker)
{
    // Both modes lay the records out alike and differ just in the mode number at byte 4, so one
    // expected table serves for the two.
    for (OverlayPackWriter::Mode mode : { OverlayPackWriter::STORED, OverlayPackWriter::RESERVED }) {
        OverlayPackWriter pack(mode);
        // The names go in with the highest key first, so the ascending order below can come from
        // nothing but the writer's sort. A signed sort would put "\xff" in front.
        EXPECT_TRUE(pack.add("\xff", ""));
        EXPECT_TRUE(pack.add("b", "z"));
        EXPECT_TRUE(pack.add("a", "xy"));
        // Data starts at 8 header bytes plus four 8-byte entries, the end marker included: 40.
        // Each record is a 4-byte size and its bytes, so "a" takes 6 and "b" starts at 46, then
        // 51, and the empty record still takes 4, up to 55.
        const Bytes expected = Of({
            3,    0,    0,    0,    mode, 0,   0, 0, //
            97,   0,    0,    0,    40,   0,   0, 0, // "a" at the table's end
            98,   0,    0,    0,    46,   0,   0, 0, // "b"
            0xff, 0xff, 0xff, 0xff, 51,   0,   0, 0, // "\xff"
            0,    0,    0,    0,    55,   0,   0, 0, // end marker: the file's length
            2,    0,    0,    0,    'x',  'y', //
            1,    0,    0,    0,    'z', //
            0,    0,    0,    0, //
        });
        EXPECT_EQ(pack.bytes(), expected) << "mode " << mode;
    }
}

TEST(OverlayPackWriterTest, AnEmptyPackIsItsHeaderAndEndMarker)
{
    EXPECT_EQ(OverlayPackWriter().bytes(), Of({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0 }));
}

TEST(OverlayPackWriterTest, ZlibRecordsStoreTheirUnpackedSize)
{
    // One entry and the end marker put the record at 8 + 2 * 8 = 24. Its size field holds 300,
    // 0x12c, and the zlib stream follows at 28. The packed length depends on zlib, so the end
    // marker is compared with the real file size.
    OverlayPackWriter pack(OverlayPackWriter::ZLIB);
    const std::string text(300, 'q');
    ASSERT_TRUE(pack.add("a", text));
    const Bytes bytes = pack.bytes();
    ASSERT_GT(bytes.size(), 28u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 28),
              Join({ Of({ 1, 0, 0, 0, 1, 0, 0, 0, 97, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0 }),
                     Of({ int(bytes.size()), int(bytes.size() >> 8), 0, 0, 0x2c, 1, 0, 0 }) }));
    std::string unpacked(300, '\0');
    // In: the room in the buffer; out: the bytes unpacked.
    uLongf size = unpacked.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&unpacked[0]), &size, &bytes[28], bytes.size() - 28), Z_OK);
    EXPECT_EQ(unpacked, text);
}

TEST(OverlayPackWriterTest, KeysFoldCaseAndSeparators)
{
    struct Case
    {
        const char* name;
        uint32_t key;
    };
    // Each step multiplies by 31 and adds the folded byte: "ab" gives 97 * 31 + 98 = 3105. A byte
    // above 127 is sign-extended first.
    const Case cases[] = {
        { "", 0 }, { "a", 97 }, { "A", 97 }, { "/", 92 }, { "\\", 92 }, { "ab", 3105 }, { "\xe9", 0xffffffe9u }
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverlayPackWriter::key(c.name), c.key) << c.name;

    OverlayPackWriter pack;
    EXPECT_TRUE(pack.add("Dir/Menu.gtx", "1"));
    EXPECT_FALSE(pack.add("dir\\menu.GTX", "2"));
    EXPECT_TRUE(pack.add(std::string(127, 'n'), "3"));
    EXPECT_FALSE(pack.add(std::string(128, 'n'), "4"));
}

TEST(OverlayStringTableWriterTest, TextsEndWithAZeroAndOffsetsPointPastIt)
{
    // The offsets are 16-bit, low byte first, behind a count of the texts: 3 texts, ending at 3, 7
    // and 8.
    packkit::OverlayStringTableWriter table;
    EXPECT_TRUE(table.add("hi"));
    EXPECT_TRUE(table.add("a|b"));
    EXPECT_TRUE(table.add(""));
    EXPECT_EQ(table.texts(), Of({ 'h', 'i', 0, 'a', '|', 'b', 0, 0 }));
    EXPECT_EQ(table.offsets(), Of({ 3, 0, 3, 0, 7, 0, 8, 0 }));
    // 16-bit offsets reach 65535 bytes.
    packkit::OverlayStringTableWriter full;
    // With its zero this text fills exactly 65535 bytes, so even an empty one, a single zero, no
    // longer fits. The refused text leaves the count at 1.
    EXPECT_TRUE(full.add(std::string(65534, 'x')));
    EXPECT_FALSE(full.add(""));
    EXPECT_EQ(full.offsets(), Of({ 1, 0, 0xff, 0xff }));
}

TEST(OverlaySaveWriterTest, ProfilesAndTrophyFiles)
{
    const Bytes header = Text("_Orvix_Profile_Head_V_0.0.0.1");
    EXPECT_EQ(packkit::OverlaySaveWriter::profile(true, "ann", "pw", 5),
              Join({ header, Of({ 0, 1 }), Text("ann"), Zeros(13), Text("pw"), Zeros(14), Of({ 5, 0, 0, 0 }) }));
    // Not remembered: no password; no stamp; texts cut to 16 bytes.
    EXPECT_EQ(packkit::OverlaySaveWriter::profile(false, "0123456789abcdefXYZ", "pw", 0),
              Join({ header, Of({ 0, 0 }), Text("0123456789abcdef"), Zeros(16) }));
    // The number is stored as four bytes, low byte first, and zeros fill the file up to 1024
    // bytes: 15 + 4 + 2 + 1003.
    EXPECT_EQ(packkit::OverlaySaveWriter::trophy(-2, { 1, 2 }),
              Join({ Text("_Trophy_Header_"), Of({ 0xfe, 0xff, 0xff, 0xff, 1, 2 }), Zeros(1003) }));
}

} // namespace
} // namespace overlaytest
