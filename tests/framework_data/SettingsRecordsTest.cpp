/*
 * Checks how the two saved records, the 500-byte GameProfile and the 492-byte SkaterConfiguration,
 * are written, read back and refused. Tests save a record and compare bytes at fixed offsets, or
 * place a damaged file and look at the result of Load, the fields and the log. The two differ in
 * what they accept: a profile takes over the parts it can read and leaves the rest at the
 * defaults, while a skater record is taken whole or not at all. The fixture points the static
 * documents path at a scratch folder, to which the names given to Load and Save are relative. A
 * log capture starts before the call it is meant to observe.
 */
#include "Data/Settings/GameProfile.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "packkit/ByteWriter.h"
#include "support/CapturedLog.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using packkit::ByteWriter;
using testsupport::ScratchFolder;

namespace {

class SettingsRecordsTest : public testing::Test
{
protected:
    // gtest builds a new fixture for each test, and so a new folder, but the documents path is
    // static. It has to be set again each time, or files would go to the folder of an earlier
    // test.
    void SetUp() override { FileSystemIPhone::setDocumentsPath(documents.path().c_str()); }

    // A missing file reads as an empty vector, the same as an empty one; tests that care about the
    // difference ask the file system.
    std::vector<uint8_t> readFile(const char* name) const
    {
        std::ifstream in(documents.file(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A profile image with the given header and every field changed from its default.
    static std::vector<uint8_t> storedProfile(const char* version, int32_t size)
    {
        ByteWriter w;
        std::string text(version);
        // The version takes 16 bytes padded with zeros and the size the next 4, so the values
        // below start at offset 20. The second, the language 3, lies at 24, and the seventh, the
        // music volume 30, at 44.
        text.resize(16, '\0');
        w.raw(text).int32(size);
        for (int32_t value : { 0, 3, -1, 1, 1, 20, 30 })
            w.int32(value);
        std::vector<uint8_t> image = w.bytes();
        // The image is full length whatever size the header claims, so a test can make the header
        // lie without shortening the file.
        image.resize(GameProfile::IMAGE_SIZE, 0);
        image[GameProfile::OFFSET_OPTION_SLOTS] = 2;
        return image;
    }

    ScratchFolder documents;
};

} // namespace

TEST_F(SettingsRecordsTest, GameProfileIsWrittenFieldByFieldInLittleEndianOrder)
{
    GameProfile profile;
    profile.m_language = 3;
    // The second slot gets the values because an error in the slot size would not show in the
    // first.
    profile.m_optionSlots[1] = { 2, 0x7F };
    ASSERT_TRUE(profile.Save(GameProfile::s_gameProfileResource));
    const std::vector<uint8_t> image = readFile("gameprofile.sav");
    ASSERT_EQ(500u, image.size());
    ByteWriter expected;
    expected.raw(std::string("0.0.1") + std::string(11, '\0')).int32(500);
    // Only the 3 was set by the test; the others are the defaults of a new profile, which makes
    // this row the reference for them.
    for (int32_t value : { 1, 3, 1, 0, 0, 50, 100 })
        expected.int32(value);
    EXPECT_EQ(expected.bytes(), std::vector<uint8_t>(image.begin(), image.begin() + 48));
    // The second slot starts at 492: the 2 as four little-endian bytes, then 0x7F as a single
    // byte.
    EXPECT_EQ(std::vector<uint8_t>({ 2, 0, 0, 0, 0x7F }),
              std::vector<uint8_t>(image.begin() + 492, image.begin() + 497));
    // Saving goes through a temporary file beside the real one, and nothing of it may remain after
    // success.
    EXPECT_FALSE(std::filesystem::exists(documents.file("gameprofile.sav.tmp")));
}

TEST_F(SettingsRecordsTest, GameProfileTakesOverAsMuchAsTheStoredVersionAllows)
{
    struct Case
    {
        const char* version;
        int32_t size;
        bool result;
        int32_t language; // at offset 24: taken over when the first 28 bytes are
        int32_t musicVolume; // at offset 44: taken over when the first 48 bytes are
    };
    // The size in the header limits what is taken: 28 bytes cover the language at 24 to 27 but not
    // the music volume, which stays at 100. A size of 999 exceeds the record and still yields just
    // its fields, and -5 yields nothing. The result does not tell what was taken over: "0.0.2"
    // with 500 bytes gives true, yet both fields keep their defaults.
    const Case cases[] = {
        { "0.0.1", 500, true, 3, 30 },  { "0.0.1", 300, false, 3, 30 }, { "0.0.1", 28, false, 3, 100 },
        { "0.0.1", -5, false, 0, 100 }, { "0.1.1", 999, false, 3, 30 }, { "1.0.1", 40, false, 3, 100 },
        { "0.0", 500, false, 3, 30 },   { "0.0.2", 500, true, 0, 100 }, { "0.0.1.7", 500, false, 3, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.size));
        ASSERT_TRUE(ByteWriter::writeFile(documents.file("gameprofile.sav"), storedProfile(c.version, c.size)));
        GameProfile profile;
        testsupport::CaptureLog();
        EXPECT_EQ(c.result, profile.Load("gameprofile.sav"));
        // Only the whole current record is taken without a word.
        const bool whole = std::string(c.version) == "0.0.1" && c.size == 500;
        const std::string damaged = "ERROR: \"gameprofile.sav\" is damaged: its header gives version \"" +
            std::string(c.version) + "\" and " + std::to_string(c.size) +
            " bytes; what cannot be read stays at the defaults\n";
        EXPECT_EQ(whole ? "" : damaged, testsupport::CapturedLog());
        EXPECT_EQ(c.language, profile.m_language);
        EXPECT_EQ(c.musicVolume, profile.m_musicVolume);
        // The header in memory keeps the current version and size, whatever the file's header
        // said.
        EXPECT_STREQ("0.0.1", profile.m_header.m_version);
        EXPECT_EQ(500, profile.m_header.m_size);
    }
}

TEST_F(SettingsRecordsTest, GameProfileFromAMissingOrShortFile)
{
    GameProfile profile;
    // A value other than the default 0, so that a Load which reset the record before finding no
    // file would be noticed.
    profile.m_language = 4;
    EXPECT_FALSE(profile.Load("gameprofile.sav"));
    EXPECT_EQ(4, profile.m_language) << "a missing file keeps the caller's values";

    std::vector<uint8_t> image = storedProfile("0.0.1", 500);
    // Thirty bytes hold the whole header and the language at 24 to 27, and end inside the next
    // field. The effects volume at 40 is beyond the cut.
    image.resize(30);
    ASSERT_TRUE(ByteWriter::writeFile(documents.file("gameprofile.sav"), image));
    GameProfile shortened;
    testsupport::CaptureLog();
    // The result is true because the header describes a whole current record; the lost bytes are
    // reported only in the log.
    EXPECT_TRUE(shortened.Load("gameprofile.sav"));
    EXPECT_NE(testsupport::CapturedLog().find("\"gameprofile.sav\" is damaged: it holds 30 of its 500 bytes"),
              std::string::npos);
    EXPECT_EQ(3, shortened.m_language);
    EXPECT_EQ(50, shortened.m_effectsVolume) << "the bytes the file lacks keep their defaults";
}

// A settings file that exists but is not one whole current record, or holds
// a setting the menus never write, is named in the log with what is wrong;
// the file itself stays as it was. A sound or missing file says nothing.
TEST_F(SettingsRecordsTest, DamagedRecordsAreLoggedWithTheirReason)
{
    std::vector<uint8_t> cut = storedProfile("0.0.1", 500);
    cut.resize(30);
    std::vector<uint8_t> garbled = storedProfile("0.0.1", 500);
    // This byte is the middle digit of "0.0.1". It is not printable, so the message shows a
    // question mark in its place.
    garbled[2] = 0xFF;
    std::vector<uint8_t> language = storedProfile("0.0.1", 500);
    // The language was 3, so its three upper bytes are zero and changing the lowest one makes the
    // value exactly 77.
    language[GameProfile::OFFSET_LANGUAGE] = 77;
    std::vector<uint8_t> slot = storedProfile("0.0.1", 500);
    // Little-endian: 0xDA is 218 and 0xCF is 207, and 218 + 207 * 256 = 53210.
    const uint8_t damagedSlot[] = { 0xDA, 0xCF, 0, 0 }; // 53210
    // One slot size past the first slot is index 1. The message counts slots from one and calls it
    // option slot 2.
    std::copy(std::begin(damagedSlot), std::end(damagedSlot),
              slot.begin() + GameProfile::OFFSET_OPTION_SLOTS + GameProfile::OPTION_SLOT_SIZE);
    SkaterConfiguration skater;
    uint8_t image[SkaterConfiguration::IMAGE_SIZE];
    skater.ToImage(image);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        std::string logged;
    };
    // The wording tells how much is lost. A profile with missing bytes or a foreign header keeps
    // defaults for what cannot be read, one bad setting costs only that setting, and a damaged
    // skater record is dropped entirely. An empty file counts as damaged, unlike a missing one.
    const Case cases[] = {
        { "gameprofile.sav", storedProfile("0.0.1", 500), "" },
        { "gameprofile.sav", cut,
          "ERROR: \"gameprofile.sav\" is damaged: it holds 30 of its 500 bytes; what cannot be read stays at the "
          "defaults\n" },
        { "gameprofile.sav", storedProfile("0.0.2", 500),
          "ERROR: \"gameprofile.sav\" is damaged: its header gives version \"0.0.2\" and 500 bytes; what cannot be "
          "read stays at the defaults\n" },
        { "gameprofile.sav", garbled,
          "ERROR: \"gameprofile.sav\" is damaged: its header gives version \"0.?.1\" and 500 bytes; what cannot be "
          "read stays at the defaults\n" },
        { "gameprofile.sav", language,
          "ERROR: \"gameprofile.sav\" is damaged: its language is 77; that setting is not used\n" },
        { "gameprofile.sav", slot,
          "ERROR: \"gameprofile.sav\" is damaged: its option slot 2 is 53210; that setting is not used\n" },
        { "punk.sav", std::vector<uint8_t>(image, image + 100),
          "ERROR: \"punk.sav\" is damaged: it holds 100 of its 492 bytes; it is not used\n" },
        { "punk.sav", {}, "ERROR: \"punk.sav\" is damaged: it holds 0 of its 492 bytes; it is not used\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        ASSERT_TRUE(ByteWriter::writeFile(documents.file(c.name), c.file));
        testsupport::CaptureLog();
        // The file name selects the record type, since each type expects its own layout. Each case
        // loads into a new object, so nothing carries over from the one before.
        if (std::string(c.name) == "punk.sav")
            SkaterConfiguration().Load(c.name);
        else
            GameProfile().Load(c.name);
        EXPECT_EQ(c.logged, testsupport::CapturedLog());
        EXPECT_EQ(c.file, readFile(c.name));
    }
    testsupport::CaptureLog();
    GameProfile().Load("missing.sav");
    EXPECT_EQ("", testsupport::CapturedLog());
}

// A save that cannot be written, here on a full disk, names the file and
// the system's reason, and leaves the previous file in place.
TEST_F(SettingsRecordsTest, AFailedSaveIsLoggedWithItsReasonAndKeepsTheOldFile)
{
    // /dev/full is a Linux device on which writes fail with "No space left on device". Other
    // systems lack it, and the test is skipped there.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to stand for a full disk";
    const std::vector<uint8_t> before = storedProfile("0.0.1", 500);
    ASSERT_TRUE(ByteWriter::writeFile(documents.file("gameprofile.sav"), before));
    // Save writes to the name with ".tmp" first. With a link to the device standing there, opening
    // succeeds and the failure comes only when the data is written.
    std::filesystem::create_symlink("/dev/full", documents.file("gameprofile.sav.tmp"));
    testsupport::CaptureLog();
    EXPECT_FALSE(GameProfile().Save("gameprofile.sav"));
    EXPECT_EQ("ERROR: could not save \"gameprofile.sav\": No space left on device; the file is left as it was\n",
              testsupport::CapturedLog());
    EXPECT_EQ(before, readFile("gameprofile.sav"));
    // The failed save has to remove the link. exists() follows links and the device does exist, so
    // a link left behind would be seen.
    EXPECT_FALSE(std::filesystem::exists(documents.file("gameprofile.sav.tmp")));
}

TEST_F(SettingsRecordsTest, SkaterConfigurationIsReadBackWhenValid)
{
    SkaterConfiguration saved;
    saved.m_characterIndex = 1;
    saved.m_slots[2][15] = { SkaterConfiguration::SLOT_OWNED, 0xAB };
    saved.m_itemCounts[1] = 5;
    saved.m_selected[0] = 3;
    saved.m_unlockFlags[45] = 1;
    saved.m_introPlayed = 1;
    saved.m_bestScore = 123456;
    saved.m_tutorialDone = 1;
    ASSERT_TRUE(saved.Save("punk.sav"));

    const std::vector<uint8_t> image = readFile("punk.sav");
    ASSERT_EQ(492u, image.size());
    // The size is stored low byte first: 236 + 1 * 256 = 492.
    EXPECT_EQ(492, image[16] | image[17] << 8);
    // Slots start at 24 and take 8 bytes each, 16 to a row. Slot [2][15] is number 47, at 24 + 376
    // = 400, and its value follows the four bytes of its state, at 404.
    EXPECT_EQ(0xAB, image[24 + (2 * 16 + 15) * 8 + 4]);
    EXPECT_EQ(5, image[412]);
    EXPECT_EQ(3, image[420]);
    // The flags are single bytes from offset 433 on, so flag 45 is at 478, directly before the
    // intro byte.
    EXPECT_EQ(1, image[433 + 45]);
    EXPECT_EQ(1, image[479]);
    // 123456 needs three bytes, 64 + 226 * 256 + 1 * 65536, so a score cut to 16 bits would fail
    // here.
    EXPECT_EQ(123456, image[484] | image[485] << 8 | image[486] << 16);
    EXPECT_EQ(1, image[488]);

    SkaterConfiguration loaded;
    ASSERT_TRUE(loaded.Load("punk.sav"));
    uint8_t again[SkaterConfiguration::IMAGE_SIZE];
    loaded.ToImage(again);
    // Comparing a second image with the file covers the fields together: one that Load dropped or
    // misplaced would give different bytes.
    EXPECT_EQ(image, std::vector<uint8_t>(again, again + sizeof again));
}

TEST_F(SettingsRecordsTest, SkaterConfigurationRefusesAnythingButAWholeCurrentRecord)
{
    SkaterConfiguration valid;
    valid.m_bestScore = 77;
    uint8_t image[SkaterConfiguration::IMAGE_SIZE];
    valid.ToImage(image);
    const std::vector<uint8_t> whole(image, image + sizeof image);

    std::vector<uint8_t> oldVersion = whole;
    // Index 4 is the last digit of the version, which becomes "0.0.0".
    oldVersion[4] = '0';
    std::vector<uint8_t> wrongSize = whole;
    // The low byte of 492 is already 236, so clearing the high byte is what changes the size.
    wrongSize[16] = 236; // a size of 236 bytes
    wrongSize[17] = 0;
    // The last two are one byte short and empty: a single missing byte is enough to refuse the
    // record.
    const std::vector<uint8_t> cases[] = {
        oldVersion,
        wrongSize,
        std::vector<uint8_t>(whole.begin(), whole.begin() + 491),
        {},
    };
    for (const auto& file : cases) {
        ASSERT_TRUE(ByteWriter::writeFile(documents.file("tatooguy.sav"), file));
        SkaterConfiguration record;
        // The files carry a best score of 77. Finding 5 afterwards shows that a refused file
        // changed nothing, not even the fields that were readable.
        record.m_bestScore = 5;
        testsupport::CaptureLog();
        EXPECT_FALSE(record.Load("tatooguy.sav"));
        // rfind from position 0 can match only at the start, so this tests the beginning of the
        // message and leaves the reason, which differs by case, open.
        EXPECT_EQ(testsupport::CapturedLog().rfind("ERROR: \"tatooguy.sav\" is damaged: ", 0), 0u) << file.size();
        EXPECT_EQ(5, record.m_bestScore);
    }
    SkaterConfiguration record;
    EXPECT_FALSE(record.Load("missing.sav"));
}

TEST_F(SettingsRecordsTest, SavesGoToTheOneDocumentsFolderEvenWhenItIsNotThereYet)
{
    // The folder is only named here; the save has to create it.
    const std::string nested = documents.file("Documents");
    FileSystemIPhone::setDocumentsPath(nested.c_str());
    EXPECT_TRUE(GameProfile().Save("gameprofile.sav"));
    EXPECT_TRUE(std::filesystem::exists(nested + "/gameprofile.sav"));

    // A folder at the temporary name makes the save fail on opening, whereas the full disk above
    // fails on writing.
    std::filesystem::create_directory(nested + "/punk.sav.tmp");
    testsupport::CaptureLog();
    EXPECT_FALSE(SkaterConfiguration().Save("punk.sav")) << "a save that cannot be written says so";
    EXPECT_EQ("ERROR: could not save \"punk.sav\": Is a directory; the file is left as it was\n",
              testsupport::CapturedLog());
}

TEST(SkaterResource, AlternatesTheTwoCharacters)
{
    EXPECT_STREQ("tatooguy", GetSkaterResource(0)->m_name);
    EXPECT_STREQ("CHAR_PUNK.bdae", GetSkaterResource(7)->m_sceneFile);
    EXPECT_STREQ("punk.sav", GetSkaterResource(3)->m_saveFile);
    testsupport::CaptureLog();
    // Indexes 0 to 7 are valid, with tatooguy on the even ones and punk on the odd ones. Index 8
    // gives null, so a caller must check before using the result; what is logged for it is dropped
    // unchecked.
    EXPECT_EQ(nullptr, GetSkaterResource(8));
    testsupport::DropCapturedLog();
}
