// The overlay's string tables: six slots from a pack or loose files, '|' as
// a line break, and "?" for every id, slot or table without a whole string.

#include "OverlayFolders.h"
#include "System/COrvixMemoryStream.h"
#include "System/COrvixResFile.h"
#include "System/COrvixResourceManager.h"
#include "System/StringManager.h"
#include "packkit/OverlayPackWriter.h"
#include "packkit/OverlayStringTableWriter.h"
#include "support/CapturedLog.h"

namespace overlaytest {
namespace {

using orvix::StringManager;
using packkit::OverlayStringTableWriter;

// Five codes for six slots: EN serves both slot 0 and slot 1.
const char* const kTables[] = { "EN", "DE", "FR", "IT", "SP" };

// Each text names its table and its id, such as "DE 7", so a lookup that lands in a wrong slot or
// on a wrong offset shows in the result. Id 1 carries the '|' that has to come back as a line
// break.
OverlayStringTableWriter Table(const std::string& code, int count = StringManager::STRING_COUNT)
{
    OverlayStringTableWriter table;
    for (int id = 0; id < count; ++id)
        table.add(id == 1 ? code + " two|lines" : code + " " + std::to_string(id));
    return table;
}

class OverlayStringTest : public OverlayFolders
{
protected:
    // The resource manager is a static pointer, and a test sets it to a local object. Clearing it
    // here also covers a test that an ASSERT ends early, and keeps the next one from using a dead
    // manager.
    ~OverlayStringTest() override { orvix::COrvixMemoryStream::SetResourceManager(nullptr); }

    // A table is a pair of files, the offsets in .off and the texts in .bin; one without the other
    // yields no strings.
    void writeLoose(const std::string& name, const OverlayStringTableWriter& table)
    {
        writeBundle(name + ".off", table.offsets());
        writeBundle(name + ".bin", table.texts());
    }

    std::string loadLogged()
    {
        // Capturing has to begin before the load, as that is when missing tables are logged.
        testsupport::CaptureLog();
        strings.load();
        return testsupport::CapturedLog();
    }

    StringManager strings;
};

TEST_F(OverlayStringTest, AllSlotsLoadFromThePack)
{
    // The pack is written, opened, given to the manager, and the manager given to the streams, all
    // before the load.
    packkit::OverlayPackWriter writer(packkit::OverlayPackWriter::ZLIB);
    for (const char* code : kTables) {
        const OverlayStringTableWriter table = Table(code);
        writer.add(std::string(code) + ".off", table.offsets());
        writer.add(std::string(code) + ".bin", table.texts());
    }
    writeBundle("ovq_str.pak", writer.bytes());
    orvix::COrvixResFile pack;
    ASSERT_TRUE(pack.Open("ovq_str.pak"));
    orvix::COrvixResourceManager manager;
    manager.AddResFile(&pack);
    orvix::COrvixMemoryStream::SetResourceManager(&manager);
    // An empty log means that all the tables were found in the pack; no loose files are written
    // here.
    EXPECT_EQ(loadLogged(), "");
    // Taken away before the first lookup, so the texts below can only come from memory that the
    // string manager holds itself.
    manager.RemoveResFile(&pack);
    pack.Close(); // the texts stay

    const char* const slotCodes[] = { "EN", "EN", "DE", "FR", "IT", "SP" };
    for (int slot = 0; slot < StringManager::SLOT_COUNT; ++slot) {
        const std::string code = slotCodes[slot];
        EXPECT_EQ(std::string(strings.getString(0, slot)), code + " 0");
        EXPECT_EQ(std::string(strings.getString(1, slot)), code + " two\nlines");
        EXPECT_EQ(std::string(strings.getString(242, slot)), code + " 242");
    }
    // Compares the texts, not the pointers: slots 0 and 1 need equal strings, not shared memory.
    EXPECT_EQ(strings.getString(7, 0), std::string(strings.getString(7, 1)));

    orvix::SetStringManager(&strings);
    // Slot -1 in GetString stands for the current slot, here 3, which is FR; an explicit slot such
    // as 4 overrides it.
    strings.setCurrentSlot(3);
    EXPECT_STREQ(orvix::GetString(0, -1), "FR 0");
    EXPECT_STREQ(orvix::GetString(5, 4), "IT 5");
    // 242 is the last id, so 243 is the first one past the end. 0x10000 would turn into id 0 if it
    // were cut to 16 bits.
    for (int id : { 243, -1, 0x10000 })
        EXPECT_STREQ(orvix::GetString(id, -1), "?") << id;
    // -2 and not -1 is the first bad slot below the range, because -1 means the current one.
    for (int slot : { -2, 6 })
        EXPECT_STREQ(orvix::GetString(0, slot), "?") << slot;
    // The global pointer must not outlive the fixture's string manager; with none set, a lookup
    // still answers "?".
    orvix::SetStringManager(nullptr);
    EXPECT_STREQ(orvix::GetString(0, -1), "?");
}

TEST_F(OverlayStringTest, LooseTablesLoadWhenNoPackHasThem)
{
    writeLoose("EN", Table("EN", 3));
    writeLoose("SP", Table("SP", 3));
    const std::string log = loadLogged();
    // For load, -1 is not the current slot as it is in GetString, but simply out of range.
    for (int slot : { -1, 6 })
        EXPECT_EQ(strings.load(slot), 0); // no such slot: nothing loaded
    EXPECT_STREQ(strings.getString(2, 1), "EN 2");
    EXPECT_STREQ(strings.getString(2, 5), "SP 2");
    // Id 3 is a valid id in general, but this table holds only ids 0 to 2, so its own count
    // decides.
    EXPECT_STREQ(strings.getString(3, 0), "?"); // past the table's count
    // The three missing tables, each named.
    for (int slot : { 2, 3, 4 }) {
        const std::string code = StringManager::kTableNames[slot];
        EXPECT_NE(log.find("string table " + code + ".off is missing"), std::string::npos) << log;
        EXPECT_STREQ(strings.getString(0, slot), "?") << code;
    }
}

// Damaged English tables; every lookup stays inside the loaded bytes.
TEST_F(OverlayStringTest, DamagedTablesReadAsQuestionMarks)
{
    // "EN 0" with its zero takes 5 bytes and "EN two|lines" 13, so the texts start at 0, 5, 18 and
    // 23, and the data ends at 28.
    const OverlayStringTableWriter good = Table("EN", 4); // "EN 0\0" at 0, "EN two|lines\0" at 5, ...
    struct Case
    {
        const char* what;
        Bytes offsets;
        Bytes texts;
        std::vector<const char*> expected; // ids 0 to 3
        const char* log;
    };
    const Bytes texts = good.texts();
    // A .off file is a 16-bit count, low byte first, then the offsets starting with that of id 1,
    // as id 0 begins at 0. In the short one 5 is whole but 18 lacks its high byte, so ids 0 and 1
    // work and id 2 does not. An offset of 0xFF lies past the 28 bytes and gives "?", while id 1
    // before it still reads up to its own zero. The count FF FF is -1 and leaves no id valid.
    const Case cases[] = {
        { "a short .off", Of({ 4, 0, 5, 0, 18 }), texts, { "EN 0", "EN two\nlines", "?", "?" }, "holds 1 of its 4" },
        { "no .off", Bytes(), texts, { "?", "?", "?", "?" }, "EN.off is missing" },
        { "no .bin", good.offsets(), Bytes(), { "?", "?", "?", "?" }, "EN.bin is missing" },
        { "an offset past the data",
          Of({ 3, 0, 5, 0, 0xff, 0, 0x20, 0 }),
          texts,
          { "EN 0", "EN two\nlines", "?", "?" },
          "" },
        { "a text without its zero",
          good.offsets(),
          Bytes(texts.begin(), texts.end() - 1),
          { "EN 0", "EN two\nlines", "EN 2", "?" },
          "" },
        { "a negative count", Of({ 0xff, 0xff, 5, 0 }), texts, { "?", "?", "?", "?" }, "" },
    };
    for (const Case& c : cases) {
        // Both files go before each case, so one that a case leaves empty is truly missing and not
        // the one written for the case before.
        for (const char* name : { "EN.off", "EN.bin" })
            std::remove(bundle.file(name).c_str());
        if (!c.offsets.empty())
            writeBundle("EN.off", c.offsets);
        if (!c.texts.empty())
            writeBundle("EN.bin", c.texts);
        testsupport::CaptureLog();
        // The same manager loads slot 0 again for each case; where a file is missing, the texts of
        // the case before must be gone and not show through.
        strings.load(0);
        const std::string log = testsupport::CapturedLog();
        EXPECT_NE(log.find(c.log), std::string::npos) << c.what << ": " << log;
        for (int id = 0; id < 4; ++id)
            EXPECT_STREQ(strings.getString(id, 0), c.expected[id]) << c.what << ", id " << id;
    }
}

} // namespace
} // namespace overlaytest
