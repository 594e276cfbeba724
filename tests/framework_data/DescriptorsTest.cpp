/*
 * Builds small .gmap files in a scratch folder and checks what the descriptor readers make of
 * them: libraries, the item lists of each character, and performance profiles. An inventory item
 * names a library entry by text, and the inventory turns that into an index, which the default
 * equipment and the map ids build on. The fixture's files must be on disk before an inventory is
 * constructed. Damaged files must give one logged error and keep the whole records before the
 * damage.
 */
#include "Data/Descriptors/SimpleAnimatedObjectDescriptorArray.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Settings/SkateboardDeckProfile.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterProfile.h"
#include "packkit/ByteWriter.h"
#include "packkit/GmapWriter.h"
#include "support/CapturedLog.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using packkit::ByteWriter;
using packkit::GmapWriter;
using testsupport::ScratchFolder;

namespace {

// One record of a parts list, in memory; writeItems puts the fields into the file in this order.
struct Item
{
    int isDefault;
    std::string name;
    int unlocked;
    int tag;
};

// Fills one library. The plain name is the fourth field and the one that items refer to; the
// position in the list is the index they resolve to.
void writeLibrary(const char* file, const std::vector<std::string>& names)
{
    GmapWriter gmap;
    for (const std::string& name : names)
        gmap.record().string(name + ".tga").string("").string(name + ".bdae").string(name).int32(1);
    // A failed ASSERT leaves only this helper. The test is marked as failed, but the caller runs
    // on.
    ASSERT_TRUE(gmap.writeFile(file));
}

void writeItems(const char* file, const std::vector<Item>& items)
{
    GmapWriter gmap;
    for (const Item& item : items)
        gmap.record().int32(item.isDefault).string(item.name).int32(item.unlocked).int32(item.tag);
    ASSERT_TRUE(gmap.writeFile(file));
}

// Number i of record r is 100 * r + i, so a value tells where it came from: 205 is the fifth
// number of record 2. The text between the fifth and the sixth has to be stepped over by the
// reader.
void writeProfiles(const char* file, int records)
{
    GmapWriter gmap;
    for (int r = 0; r < records; ++r) {
        ByteWriter& w = gmap.record().string("voice1;voice2");
        for (int i = 1; i <= 5; ++i)
            w.int32(100 * r + i);
        w.string("name");
        for (int i = 6; i <= 9; ++i)
            w.int32(100 * r + i);
    }
    ASSERT_TRUE(gmap.writeFile(file));
}

// Two characters; the second has no trucks file.
class InventoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first: the files below are written under relative names and belong in the
        // scratch folder.
        folder.enter();
        // "flames" and "Flames" differ only in case, so a lookup has two candidates, at 1 and at
        // 3.
        writeLibrary("SkateboardDeckLibrary.gmap", { "plain", "flames", "skull", "Flames" });
        writeLibrary("SkateboardTruckLibrary.gmap", { "steel", "gold" });
        writeLibrary("SkateboardWheelLibrary.gmap", { "white", "red", "blue" });
        writeProfiles("SkateboardDeckPerformanceProfile.gmap", 2);
        // Four cases in one list: a plain match, a name in another case, a name missing from the
        // library, and the default item, which stands last.
        writeItems("decks0.gmap",
                   { { 0, "plain", 1, 7 }, { 0, "FLAMES", 0, -1 }, { 0, "nowhere", 0, 3 }, { 1, "skull", 1, 9 } });
        writeItems("trucks0.gmap", { { 1, "gold", 1, 1 } });
        writeItems("wheels0.gmap", { { 0, "white", 1, 2 }, { 0, "blue", 1, 4 } });
        writeItems("decks1.gmap", { { 0, "skull", 0, 0 } });
        writeItems("wheels1.gmap", { { 0, "red", 0, 0 } });
        // One record per character, naming its decks, trucks and wheels files in that order.
        GmapWriter skaters;
        skaters.record().string("./decks0.gmap").string("./trucks0.gmap").string("./wheels0.gmap");
        skaters.record().string("./decks1.gmap").string("./missing.gmap").string("./wheels1.gmap");
        ASSERT_TRUE(skaters.writeFile("SkaterInventory.gmap"));
    }

    ScratchFolder folder;
};

} // namespace

TEST(DescriptorArray, RecordsWithMoreFieldsThanTheReaderKnowsReadTheSame)
{
    ScratchFolder folder;
    folder.enter();
    GmapWriter newer;
    // Two fields more than the five that are read. The next record is found only if the reader
    // goes by the stored record size and not by where it stopped reading.
    newer.record().string("a.tga").string("b").string("a.bdae").string("alpha").int32(5).int32(99).string("appended");
    newer.record().string("c.tga").string("d").string("c.bdae").string("gamma").int32(6);
    ASSERT_TRUE(newer.writeFile("library.gmap"));

    testsupport::CaptureLog();
    const SimpleAnimatedObjectDescriptorArray library("./library.gmap");
    // Unknown extra fields are no reason for a message.
    EXPECT_EQ(testsupport::CapturedLog(), "");
    ASSERT_EQ(2u, library.GetCount());
    EXPECT_STREQ("a.tga", library.Get(0)->m_primary.get());
    EXPECT_STREQ("alpha", library.Get(0)->m_name.get());
    EXPECT_EQ(5, library.Get(0)->m_value);
    EXPECT_STREQ("gamma", library.Get(1)->m_name.get());
    EXPECT_STREQ("c.bdae", library.Get(1)->m_sceneFile.get());
    // Both ends of the range give null: the valid indices are 0 and 1.
    EXPECT_EQ(nullptr, library.Get(2));
    EXPECT_EQ(nullptr, library.Get(-1));
}

TEST(DescriptorArray, HostileFilesEndInALoggedErrorAndTheWholeRecordsBeforeIt)
{
    ScratchFolder folder;
    folder.enter();
    GmapWriter gmap;
    gmap.record().string("a.tga").string("b").string("a.bdae").string("alpha").int32(5);
    gmap.record().string("c.tga").string("d").string("c.bdae").string("gamma").int32(6);
    const ByteWriter whole = gmap.build();
    const std::vector<uint8_t>& bytes = whole.bytes();
    // The count, the record size, four texts of a length and their characters each, and one
    // number: 4 + 4 + 9 + 5 + 10 + 9 + 4 = 45.
    const size_t firstRecordEnd = 4 + 4 + (4 + 5) + (4 + 1) + (4 + 6) + (4 + 5) + 4;
    const std::string names[] = { "alpha", "gamma" };

    // The log holds the one line, and the array the records before it.
    auto expectLoggedError = [&names](const std::vector<uint8_t>& file, const std::string& line, uint32_t recordsKept) {
        ASSERT_TRUE(ByteWriter::writeFile("hostile.gmap", file));
        testsupport::CaptureLog();
        const SimpleAnimatedObjectDescriptorArray library("./hostile.gmap");
        // Compared whole, so a second line in the log fails as well.
        EXPECT_EQ(testsupport::CapturedLog(), "ERROR: Descriptor \"./hostile.gmap\" " + line + "\n");
        ASSERT_EQ(recordsKept, library.GetCount());
        for (uint32_t i = 0; i < recordsKept; ++i)
            EXPECT_EQ(names[i], library.Get(static_cast<int>(i))->m_name.get());
    };
    // Cuts the file after each field in turn; the uncut file is left out because it is valid.
    for (size_t end : whole.fieldEnds()) {
        if (end == bytes.size())
            continue;
        SCOPED_TRACE("cut at " + std::to_string(end));
        // A cut at 45 or later leaves the first record whole, which gives "1 of 2"; an earlier one
        // gives "0 of 2".
        const uint32_t kept = end >= firstRecordEnd ? 1 : 0;
        expectLoggedError(std::vector<uint8_t>(bytes.begin(), bytes.begin() + end),
                          "truncated or corrupt: " + std::to_string(kept) + " of 2 records read", kept);
    }
    std::vector<uint8_t> countOneLow = bytes;
    // The count is stored high byte first, so index 3 is its low byte and 2 becomes 1.
    countOneLow[3] = 1;
    // Lengthens the valid file with zero bytes.
    auto appended = [&bytes](size_t extra) {
        std::vector<uint8_t> file = bytes;
        file.resize(bytes.size() + extra, 0);
        return file;
    };
    // For the low count the first number is 45, where the counted record ends, and the second is
    // the full length of the file.
    auto bytesAfter = [](size_t end, size_t length) {
        return "has bytes after its last record (its records end at byte " + std::to_string(end) + " of " +
            std::to_string(length) + ")";
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
        std::string line;
        uint32_t recordsKept;
    };
    // Each row breaks one length or count. The text of 100 characters would fit into the file,
    // which has 120 after it, but not into its record of 8 bytes, so the record's own limit has to
    // catch it.
    const Case hostile[] = {
        { "count larger than the file", ByteWriter(ByteWriter::BIG).int32(0x7FFFFFFF).int32(0).bytes(),
          "truncated or corrupt: 0 of 2147483647 records read", 0 },
        { "negative count", ByteWriter(ByteWriter::BIG).int32(-3).bytes(), "truncated or corrupt: 0 of -3 records read",
          0 },
        { "negative record size", ByteWriter(ByteWriter::BIG).int32(1).int32(-8).raw(std::string(20, 'x')).bytes(),
          "truncated or corrupt: 0 of 1 records read", 0 },
        { "record larger than the file",
          ByteWriter(ByteWriter::BIG).int32(1).int32(1000).raw(std::string(20, 'x')).bytes(),
          "truncated or corrupt: 0 of 1 records read", 0 },
        { "text longer than its record",
          ByteWriter(ByteWriter::BIG).int32(1).int32(8).int32(100).raw(std::string(120, 'x')).bytes(),
          "truncated or corrupt: 0 of 1 records read", 0 },
        { "negative text length", ByteWriter(ByteWriter::BIG).int32(1).int32(8).int32(-1).int32(0).bytes(),
          "truncated or corrupt: 0 of 1 records read", 0 },
        // Whole records the count leaves out, or bytes after the records,
        // are named; the counted records load.
        { "count one low", countOneLow, bytesAfter(firstRecordEnd, bytes.size()), 1 },
        { "one byte appended", appended(1), bytesAfter(bytes.size(), bytes.size() + 1), 2 },
        { "seven bytes appended", appended(7), bytesAfter(bytes.size(), bytes.size() + 7), 2 },
    };
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.what);
        expectLoggedError(c.file, c.line, c.recordsKept);
    }
    // Cut inside the count, which then reads as 0 records, as many as were
    // read: only the cut itself shows the file lost them all.
    for (size_t length = 1; length < 4; ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        expectLoggedError(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(length)),
                          "has no record count (it is " + std::to_string(length) + " bytes long)", 0);
    }
    // A count of 0 alone is an empty list, not a damaged one.
    ASSERT_TRUE(ByteWriter::writeFile("empty.gmap", ByteWriter(ByteWriter::BIG).int32(0).bytes()));
    testsupport::CaptureLog();
    EXPECT_EQ(0u, SimpleAnimatedObjectDescriptorArray("./empty.gmap").GetCount());
    // No records and no message, whereas the missing file below also has no records but does log.
    EXPECT_EQ(testsupport::CapturedLog(), "");
    testsupport::CaptureLog();
    EXPECT_EQ(0u, SimpleAnimatedObjectDescriptorArray("./missing.gmap").GetCount());
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("ERROR: Can't read the descriptor"));
}

TEST_F(InventoryTest, ItemsKnowTheirLibraryIndex)
{
    // One of the fixture's files is missing on purpose, so loading may log. That text is thrown
    // away to keep it out of the checks below.
    testsupport::CaptureLog();
    const SkateInventoryConfiguration inventory;
    testsupport::DropCapturedLog();
    EXPECT_EQ(0, inventory.GetMapId(0, PART_DECK, 0));
    EXPECT_EQ(3, inventory.GetMapId(0, PART_DECK, 1)) << "the later of two entries of the name, ignoring case";
    EXPECT_EQ(0, inventory.GetMapId(0, PART_DECK, 2)) << "a name no entry carries";
    // "skull" is the fourth item of the character and the third entry of the library, hence 3 in
    // and 2 out.
    EXPECT_EQ(2, inventory.GetMapId(0, PART_DECK, 3));
    EXPECT_EQ(1, inventory.GetMapId(0, PART_TRUCK, 0));
    EXPECT_EQ(2, inventory.GetMapId(0, PART_WHEEL, 1));
    EXPECT_EQ(2, inventory.GetMapId(0, 5, 1)) << "any other kind reads the wheels";
    EXPECT_EQ(1, inventory.GetMapId(1, PART_WHEEL, 0));
    EXPECT_EQ(2u, inventory.GetProfiles(PART_DECK).GetCount());

    testsupport::CaptureLog();
    // An item past the end, an empty list, and characters after and before the valid ones. All
    // give 0, which is also a valid index, so only the log tells the cases apart.
    EXPECT_EQ(0, inventory.GetMapId(0, PART_DECK, 4));
    EXPECT_EQ(0, inventory.GetMapId(1, PART_TRUCK, 0));
    EXPECT_EQ(0, inventory.GetMapId(2, PART_DECK, 0));
    EXPECT_EQ(0, inventory.GetMapId(-1, PART_DECK, 0));
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("ERROR: No inventory item"));
}

TEST_F(InventoryTest, DefaultEquipmentComesFromTheCharactersLists)
{
    testsupport::CaptureLog();
    const SkateInventoryConfiguration inventory;
    testsupport::DropCapturedLog();
    SkaterConfiguration record;
    // Marks every slot beforehand, so that slots left untouched can be told from slots set to 0.
    for (auto& kind : record.m_slots)
        for (auto& slot : kind)
            slot.m_itemId = 0xFF;
    record.UnlockDefaultEquipment(0, inventory);

    // The selection is a position in the character's list, not a library index: the default deck
    // is item 3, though its library index is 2. In the same way "gold" gives 0 and not 1.
    EXPECT_EQ(3, record.m_selected[PART_DECK]);
    EXPECT_EQ(0, record.m_selected[PART_TRUCK]);
    EXPECT_EQ(2, record.m_selected[PART_WHEEL]) << "no default part leaves the selection at 2";
    const SkaterConfiguration::ItemSlot* decks = record.m_slots[PART_DECK];
    // Unlocked items get state 2, locked ones 0, as does slot 4, which has no item.
    EXPECT_EQ(std::vector<uint32_t>({ 2, 0, 0, 2, 0 }),
              std::vector<uint32_t>(
                  { decks[0].m_state, decks[1].m_state, decks[2].m_state, decks[3].m_state, decks[4].m_state }));
    // The tags become the item ids. The item with tag -1 shows 0xFF, just like the slot without an
    // item.
    EXPECT_EQ(std::vector<int>({ 7, 0xFF, 3, 9, 0xFF }),
              std::vector<int>(
                  { decks[0].m_itemId, decks[1].m_itemId, decks[2].m_itemId, decks[3].m_itemId, decks[4].m_itemId }));
}

TEST_F(InventoryTest, LongListsFillTheSixteenSlotsOnly)
{
    std::vector<Item> many;
    // The tag is the item's number, and only the last one, 19, is a default, beyond what the
    // record can hold.
    for (int i = 0; i < 20; ++i)
        many.push_back({ i == 19, "plain", 1, i });
    // Replaces the fixture's list, so it must happen before the inventory below reads it.
    writeItems("decks0.gmap", many);
    testsupport::CaptureLog();
    const SkateInventoryConfiguration inventory;
    SkaterConfiguration record;
    record.UnlockDefaultEquipment(0, inventory);
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("the record keeps 16"));
    EXPECT_EQ(15, record.m_slots[PART_DECK][15].m_itemId);
    // The default at 19 has no slot, so the selection stays at 2, as it does for a list with no
    // default.
    EXPECT_EQ(2, record.m_selected[PART_DECK]);
}

TEST_F(InventoryTest, PerformanceProfilesTakeTheirEightValuesInOrder)
{
    writeProfiles("SkaterPerformanceProfile.gmap", 3);
    const SkaterProfile skater(2);
    EXPECT_STREQ("0.0.1", skater.m_header.m_version);
    EXPECT_EQ(52, skater.m_header.m_size);
    // All from record 2, in the order of the stats and not of the file. The file has nine numbers
    // per record, and 206 is the one left out.
    EXPECT_EQ(std::vector<int32_t>({ 202, 201, 205, 208, 209, 207, 203, 204 }),
              std::vector<int32_t>(skater.m_stats, skater.m_stats + 8));
    // The fixture wrote two deck profiles, so index 2 is past the end. The stats are then zero,
    // but the header is still filled in.
    const SkateboardDeckProfile outside(2);
    EXPECT_EQ(std::vector<int32_t>(8, 0), std::vector<int32_t>(outside.m_stats, outside.m_stats + 8));
    EXPECT_EQ(52, outside.m_header.m_size);
}
