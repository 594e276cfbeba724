/*
 * Builds world lists, area descriptors and level files with the packkit writers and checks what
 * the game's readers make of them. WorldFileList and WorldDescriptor read a whole file in their
 * constructors, while LevelFileWalk steps through records with Next and lets the caller peek at
 * the kind or read a placed object. The first group of tests goes through real files in a scratch
 * folder, the second through bytes in memory. Since errors show up in the log, a test starts the
 * capture before it constructs or walks a reader. The last test looks at the starting values of
 * the World singleton.
 */
#include "Game/World/LevelFileWalk.h"
#include "Game/World/World.h"
#include "Game/World/WorldDescriptor.h"
#include "Game/World/WorldFileList.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/ResStream.h"
#include "packkit/AreaDescriptorWriter.h"
#include "packkit/GmapWriter.h"
#include "packkit/LevelFileWriter.h"
#include "packkit/WorldListWriter.h"
#include "support/CapturedLog.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using packkit::ByteWriter;
using packkit::LevelFileWriter;

// Tests that need files on disk. The scratch folder is entered, so the readers find the files by
// their bare names.
class WorldFilesTest : public ::testing::Test
{
protected:
    void write(const std::string& name, const ByteWriter& bytes)
    {
        // Built from a range and not from a C string, because the binary fields contain zero bytes
        // that would end the text early.
        folder.write(name, std::string(bytes.bytes().begin(), bytes.bytes().end()));
    }

    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
};

// A valid list with one named and one empty area and four different texts, so that a mixed-up
// field shows. Tests change single members of it before they build the bytes.
packkit::WorldListWriter TwoAreaList()
{
    packkit::WorldListWriter list;
    list.areaFiles = { "./lombardst.array", "" };
    list.skyFile = "sky.bdae";
    list.startName = "start";
    list.startLevel = "start.gmap";
    list.lastText = "last";
    return list;
}

TEST_F(WorldFilesTest, TheWorldListHoldsItsAreasAndFourTextsEvenWithoutAreas)
{
    write("skateworld.array", TwoAreaList().build());
    // The file was written without the leading `./`; the reader has to accept the path with it.
    const WorldFileList list("./skateworld.array");
    ASSERT_EQ(list.GetAreaCount(), 2);
    EXPECT_STREQ(list.GetAreaFile(0), "./lombardst.array");
    EXPECT_STREQ(list.GetAreaFile(1), "");
    // Index 2 is past the end and gives an empty text, the same result as the area at index 1 that
    // is stored empty.
    EXPECT_STREQ(list.GetAreaFile(2), "");
    EXPECT_STREQ(list.GetSkyFile(), "sky.bdae");
    EXPECT_STREQ(list.GetStartName(), "start");
    EXPECT_STREQ(list.GetStartLevel(), "start.gmap");
    EXPECT_STREQ(list.GetLastText(), "last");

    packkit::WorldListWriter empty = TwoAreaList();
    // With no areas the four texts follow the count directly and must still be found.
    empty.areaFiles.clear();
    write("empty.array", empty.build());
    const WorldFileList none("empty.array");
    EXPECT_EQ(none.GetAreaCount(), 0);
    EXPECT_STREQ(none.GetSkyFile(), "sky.bdae");
    EXPECT_STREQ(none.GetLastText(), "last");
}

TEST_F(WorldFilesTest, TheAreaDescriptorKeepsItsTwentyOneFieldsAndCutsItsShortTexts)
{
    packkit::AreaDescriptorWriter area;
    area.integer(1, 1).integer(2, 7).integer(3, 9);
    // Gives each text its own content first, so that a text read from the wrong place is noticed.
    // Three of them are then replaced to test the lengths.
    for (int n = 1; n <= 18; ++n)
        area.text(n, "text" + std::to_string(n));
    area.text(WorldDescriptor::TEXT_NAME, "LOMBARD_ROADS_AND_MORE");
    area.text(WorldDescriptor::TEXT_SPACE_TYPE, "");
    area.text(WorldDescriptor::TEXT_LABEL, "exactly15chars_");
    write("lombardst.array", area.build());

    testsupport::CaptureLog();
    const WorldDescriptor descriptor("lombardst.array");
    const std::string log = testsupport::CapturedLog();
    EXPECT_TRUE(descriptor.IsAlwaysLoaded());
    EXPECT_EQ(descriptor.GetInteger(2), 7);
    EXPECT_EQ(descriptor.GetInteger(3), 9);
    // 15 characters are kept: the 22 of `LOMBARD_ROADS_AND_MORE` end after the first A of AND. The
    // label has exactly 15 and stays whole.
    EXPECT_STREQ(descriptor.GetText(WorldDescriptor::TEXT_NAME), "LOMBARD_ROADS_A");
    EXPECT_STREQ(descriptor.GetText(WorldDescriptor::TEXT_SPACE_TYPE), "");
    EXPECT_STREQ(descriptor.GetText(WorldDescriptor::TEXT_LABEL), "exactly15chars_");
    EXPECT_STREQ(descriptor.GetText(4), "text4");
    EXPECT_STREQ(descriptor.GetText(5), "text5");
    EXPECT_STREQ(descriptor.GetText(12), "text12");
    EXPECT_STREQ(descriptor.GetText(13), "text13");
    EXPECT_STREQ(descriptor.GetText(18), "text18");
    // There are 18 texts; a number past the last gives an empty text.
    EXPECT_STREQ(descriptor.GetText(19), "");
    EXPECT_NE(log.find("lombardst.array"), std::string::npos);
    // The cut is logged with the file and the number of the text. The space after the number keeps
    // `text 1 ` from matching `text 10 `, and a text that fits is not reported.
    EXPECT_NE(log.find("text 1 "), std::string::npos);
    EXPECT_EQ(log.find("text 10 "), std::string::npos);
}

TEST_F(WorldFilesTest, AreaCountsAboveTwelveAreRefused)
{
    packkit::WorldListWriter list = TwoAreaList();
    // One more than the limit of 12. The list is refused as a whole: the sky file is in the bytes,
    // yet it reads as empty afterwards.
    list.areaFiles.assign(13, "a.array");
    write("many.array", list.build());
    testsupport::CaptureLog();
    const WorldFileList many("many.array");
    EXPECT_NE(testsupport::CapturedLog().find("many.array"), std::string::npos);
    EXPECT_EQ(many.GetAreaCount(), 0);
    EXPECT_STREQ(many.GetSkyFile(), "");
}

// Truncated at every field end short of the whole file, every reader refuses the file
// with an error naming it and keeps nothing of it.
TEST_F(WorldFilesTest, FilesCutAtAnyFieldAreRefusedWithAnErrorNamingThem)
{
    packkit::AreaDescriptorWriter area;
    area.text(1, "name").text(17, "static.bdae");
    packkit::LevelFileWriter level;
    level.placedObject({ "start", { 1, 2, 3 }, { 4, 5, 6 }, {} });
    // Each entry pairs a valid file with a function that opens it by name and returns true if
    // nothing of it was kept.
    const struct
    {
        const char* name;
        ByteWriter bytes;
        std::function<bool(const char*)> refused;
    } files[] = {
        { "list.array", TwoAreaList().build(),
          [](const char* file) {
              const WorldFileList list(file);
              return list.GetAreaCount() == 0 && *list.GetSkyFile() == '\0';
          } },
        { "area.array", area.build(),
          [](const char* file) {
              const WorldDescriptor descriptor(file);
              return *descriptor.GetText(1) == '\0' && *descriptor.GetText(17) == '\0';
          } },
        { "level.gmap", level.build(),
          [](const char* file) {
              // The stream is declared before the walk that uses it, so it outlives the walk.
              ResStream stream(file, Stream::MODE_READ);
              LevelFileWalk walk(stream, file);
              LevelFileWalk::PlacedObject object;
              while (walk.Next()) {
                  // The file has one placed object, so reading even one from a cut copy means that
                  // part of a damaged record was accepted.
                  if (walk.ReadPlacedObject(object))
                      return false;
              }
              return true;
          } },
    };
    for (const auto& f : files) {
        const std::vector<size_t>& ends = f.bytes.fieldEnds();
        const std::vector<uint8_t>& bytes = f.bytes.bytes();
        // The ends are byte offsets in rising order, the last being the file's size. The loop
        // stops there, so the uncut file is not tried, and the longest copy lacks just the final
        // field.
        for (size_t i = 0; ends[i] < bytes.size(); ++i) {
            folder.write(f.name, std::string(bytes.begin(), bytes.begin() + ends[i]));
            // Started anew for each cut, so an error from an earlier cut cannot satisfy the check
            // on the name.
            testsupport::CaptureLog();
            const bool refused = f.refused(f.name);
            const std::string log = testsupport::CapturedLog();
            EXPECT_TRUE(refused) << f.name << " cut at " << ends[i];
            EXPECT_NE(log.find(f.name), std::string::npos) << f.name << " cut at " << ends[i];
        }
    }
}

// Tests that walk a level file held in memory, where single bytes are easy to change.
class LevelFileWalkTest : public ::testing::Test
{
protected:
    // Walks the bytes, listing the placed objects read.
    std::vector<LevelFileWalk::PlacedObject> walk(const std::vector<uint8_t>& bytes)
    {
        m_bytes = bytes;
        BufferStream stream(Stream::MODE_READ, static_cast<int>(m_bytes.size()), m_bytes.data());
        LevelFileWalk walk(stream, "level.gmap");
        std::vector<LevelFileWalk::PlacedObject> objects;
        LevelFileWalk::PlacedObject object;
        while (walk.Next()) {
            // Records of other kinds are left unread and Next passes over them. A placed object
            // that cannot be read is left out of the list, but the walk goes on.
            if (walk.PeekKind() == LevelFileWalk::KIND_PLACED_OBJECT && walk.ReadPlacedObject(object))
                objects.push_back(object);
        }
        return objects;
    }

    // A member so that the pointer given to a BufferStream stays valid for the whole walk; it must
    // not be resized meanwhile.
    std::vector<uint8_t> m_bytes;
};

TEST_F(LevelFileWalkTest, PlacedObjectsAreReadInFixedPointWithTheirAnglesReordered)
{
    LevelFileWriter level;
    // The comparisons below are exact, so the values are ones that come through the fixed-point
    // form without rounding.
    level.placedObject({ "start", { 1.5f, -2.25f, 300.0f }, { 10.0f, 20.0f, 30.0f }, { 7, 8, 9 } });
    const auto objects = walk(level.bytes());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].name, "start");
    EXPECT_EQ(objects[0].position, engine::core::vector3df(1.5f, -2.25f, 300.0f));
    // About y, z and x in the file: (x, y, z) = (a3, a1, a2).
    EXPECT_EQ(objects[0].angles, engine::core::vector3df(30.0f, 10.0f, 20.0f));
    // These three values stay in their stored fixed-point form, unlike the position and the
    // angles, which are turned into floats.
    EXPECT_EQ(objects[0].unused[2], LevelFileWriter::fixed(9));
}

TEST_F(LevelFileWalkTest, RecordsAreSkippedByTheirSize)
{
    LevelFileWriter level;
    // The 13 extra bytes make this record longer than the object in it. A walk that went on from
    // where the reading stopped would take them for the next record's size.
    level.placedObject({ "first", { 1, 0, 0 }, {}, {} }).raw(std::string(13, 'x'));
    // A record that the walk does not read at all, followed by one with nothing after its kind.
    // Both have to be passed for `second` to be found.
    level.record(LevelFileWalk::KIND_TRIGGER_OBJECT).int32(4).raw("door");
    level.record(3);
    level.placedObject({ "second", { 2, 0, 0 }, {}, {} });
    const auto objects = walk(level.bytes());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "first");
    EXPECT_EQ(objects[1].name, "second");
    EXPECT_EQ(objects[1].position.X, 2.0f);
}

TEST_F(LevelFileWalkTest, ARecordMayHoldItsKindAlone)
{
    packkit::GmapWriter level;
    level.record().int32(6);
    level.record().int32(0);
    m_bytes = level.bytes();
    // Walks by hand, because the fixture's walk lists placed objects and these records have none.
    BufferStream stream(Stream::MODE_READ, static_cast<int>(m_bytes.size()), m_bytes.data());
    LevelFileWalk walk(stream, "level.gmap");
    std::vector<int32_t> kinds;
    // Nothing is read between the steps: peeking at the kind must not keep Next from finding the
    // following record. Four bytes are the smallest size a record may have.
    while (walk.Next())
        kinds.push_back(walk.PeekKind());
    EXPECT_EQ(kinds, (std::vector<int32_t>{ 6, 0 }));
}

// A damaged count or record size ends the walk with an error naming the file
// and the record (from 1); the records before it load.
TEST_F(LevelFileWalkTest, DamagedCountsAndSizesEndTheWalkWithAnError)
{
    LevelFileWriter good;
    for (const char* name : { "a", "b", "c" })
        good.placedObject({ name, {}, {}, {} });
    const std::vector<uint8_t> bytes = good.bytes();
    // Returns a copy with one 32-bit field replaced, highest byte first: 1000 becomes 00 00 03 E8,
    // and -1 becomes four bytes FF.
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> copy = bytes;
        for (int i = 0; i < 4; ++i)
            copy[offset + i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
        return copy;
    };
    // Three records of equal size after the count.
    const size_t recordSize = (bytes.size() - 4) / 3 - 4;
    // Offset of the second record's size: 4 bytes of count, 4 bytes of the first record's size,
    // then the first record itself. The names have one letter each, which is what makes the
    // records equally long.
    const size_t secondSize = 4 + 4 + recordSize;
    std::vector<uint8_t> trailing = bytes;
    // The count still says 3, so these bytes belong to no record.
    trailing.insert(trailing.end(), 5, 0);
    const std::string file = "ERROR: level file \"level.gmap\" ";
    const std::string tooShort = file + "has a record too short to hold its kind (record 2)\n";
    const std::string outside = file + "has a record size outside the file (record ";
    // Offsets used below: 0 is the record count, 4 the first record's size, 8 its kind and 12 the
    // length of its name. A damaged size ends the walk, since the next record can no longer be
    // found. A damaged name length loses only its own record, so `b` and `c` still load. Sizes 0,
    // 2 and 3 are too small for the 4 bytes of a kind. With a count of 2 the third record is left
    // over and is reported like stray bytes.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::string> loaded;
        std::string log;
    } cases[] = {
        { "negative count", patched(0, -1), {}, file + "has a negative record count\n" },
        { "count beyond the file",
          patched(0, 1000),
          { "a", "b", "c" },
          file + "ends before its last record (record 4)\n" },
        { "negative size", patched(4, -8), {}, outside + "1)\n" },
        { "size beyond the file", patched(4, 100000), {}, outside + "1)\n" },
        { "second size beyond the file", patched(secondSize, int32_t(bytes.size())), { "a" }, outside + "2)\n" },
        { "name beyond its record",
          patched(12, 1000),
          { "b", "c" },
          "ERROR: level file \"level.gmap\": placed object 1 runs past its record\n" },
        { "second size 0", patched(secondSize, 0), { "a" }, tooShort },
        { "second size 2", patched(secondSize, 2), { "a" }, tooShort },
        { "second size 3", patched(secondSize, 3), { "a" }, tooShort },
        { "count below the records",
          patched(0, 2),
          { "a", "b" },
          file + "has bytes after its last record (its records end at byte " +
              std::to_string(4 + 2 * (4 + recordSize)) + " of " + std::to_string(bytes.size()) + ")\n" },
        { "bytes after the last record",
          trailing,
          { "a", "b", "c" },
          file + "has bytes after its last record (its records end at byte " + std::to_string(bytes.size()) + " of " +
              std::to_string(trailing.size()) + ")\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::CaptureLog();
        std::vector<std::string> loaded;
        for (const LevelFileWalk::PlacedObject& object : walk(c.bytes))
            loaded.push_back(object.name);
        // Compares the whole log, so a second message or a missing one fails the case too.
        EXPECT_EQ(testsupport::CapturedLog(), c.log);
        EXPECT_EQ(loaded, c.loaded);
    }
}

// World is a single instance for the whole process, so these starting values are seen as long as
// no test that ran earlier has changed them.
TEST(WorldTest, TheSelectionStartsWithTheFirstCharacterInCareerAndRegularStance)
{
    const World& world = World::GetInstance();
    EXPECT_EQ(&world, &World::GetInstance());
    EXPECT_EQ(world.m_characterIndex, 0);
    EXPECT_EQ(world.m_gameMode, World::MODE_CAREER);
    EXPECT_FALSE(world.m_goofy);
}

} // namespace
