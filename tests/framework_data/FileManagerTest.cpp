/*
 * Checks the resource registry behind FileManager's static functions: lookup by name, shared
 * loading, folder listing, and start-up from whole or damaged data. A resource's id is its
 * position in the registry, so the ids expected here follow the order of the add calls. The
 * registry is one global state, which is why each test writes its own, initializes from it and
 * destroys it again at the end.
 */
#include "Game/ResManager/FileManager.h"
#include "packkit/ByteWriter.h"
#include "packkit/RegistryWriter.h"
#include "support/CapturedLog.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using packkit::ByteWriter;
using packkit::RegistryWriter;
using testsupport::ScratchFolder;

namespace {

class FileManagerTest : public testing::Test
{
protected:
    // Both the registry and the resources are opened by relative path, so the scratch folder has
    // to be current before anything is written.
    void SetUp() override { folder.enter(); }
    // Runs after a failed test too, so no names or loaded bytes reach the next one.
    void TearDown() override { FileManager::Destroy(); }

    // Writes the registry where Init looks by default, then loads it. A failed ASSERT returns from
    // here only, not from the test.
    void init(const RegistryWriter& registry)
    {
        ASSERT_TRUE(registry.writeFile(FileManager::REGISTRY_FILE));
        ASSERT_TRUE(FileManager::Init());
    }

    ScratchFolder folder;
};

} // namespace

TEST_F(FileManagerTest, FindsResourcesByFileOrConstantNameIgnoringCase)
{
    RegistryWriter registry;
    registry.add("SND-JUMP", "sounds/jump.wav", 10, { 7, 8, 9 });
    registry.add("PLAYER-GRAPHML", "Player_graphml", 20);
    registry.add("TEXT_EN", "text.EN.bin", 30);
    init(registry);

    EXPECT_EQ(3, FileManager::_GetCount());
    // The file name is the part after the last slash. The whole path is no key, as the lookup of
    // "sounds/jump.wav" below shows.
    EXPECT_EQ(0, FileManager::_GetId("JUMP.WAV"));
    EXPECT_EQ(0, FileManager::_GetId("snd_Jump")) << "a hyphen is found as an underscore";
    EXPECT_EQ(-1, FileManager::_GetId("SND-JUMP")) << "the hyphen itself is not kept";
    EXPECT_EQ(1, FileManager::_GetId("player_graphml"));
    EXPECT_EQ(2, FileManager::_GetId("text.en.bin"));
    EXPECT_EQ(-1, FileManager::_GetId("sounds/jump.wav"));
    EXPECT_EQ(-1, FileManager::_GetId("missing"));

    // The three names of one entry: the last part of the path, the constant with its hyphen
    // replaced, and the path as it was stored. Case is kept in all of them, although lookups
    // ignore it.
    EXPECT_STREQ("jump.wav", FileManager::_GetName(0));
    EXPECT_STREQ("SND_JUMP", FileManager::_GetCstName(0));
    EXPECT_STREQ("sounds/jump.wav", FileManager::_GetDvdName(0));
    EXPECT_STREQ("Player_graphml", FileManager::_GetName(1));
}

TEST_F(FileManagerTest, FileNamesWinOverConstantNamesAndLaterEntriesOverEarlier)
{
    RegistryWriter registry;
    registry.add("alpha", "beta", 1);
    registry.add("beta_cst", "alpha", 1);
    registry.add("other", "dir/ALPHA", 1);
    init(registry);
    // Three entries answer to this name: 0 by its constant, 1 and 2 by their files. Files go
    // before constants, which leaves 1 and 2, and the later one wins.
    EXPECT_EQ(2, FileManager::_GetId("Alpha")) << "file name of the later entry";
    // The constant "beta_cst" merely begins with this name and must not match.
    EXPECT_EQ(0, FileManager::_GetId("beta"));
    EXPECT_EQ(-1, FileManager::_GetId("ALPHA_X")) << "nothing under a longer name";
}

TEST_F(FileManagerTest, LoadsAreSharedUntilTheLastUnload)
{
    // Ten bytes, which the entries below declare as 10, 16 and far too many, to show what a wrong
    // size in the registry does.
    ASSERT_TRUE(ByteWriter().raw("0123456789").writeFile("data.bin"));
    RegistryWriter registry;
    const int id = registry.add("DATA", "data.bin", 10);
    const int shortId = registry.add("SHORT", "data.bin", 16);
    const int missingId = registry.add("MISSING", "missing.bin", 4);
    const int hugeId = registry.add("HUGE", "data.bin", 0x7fffffff);
    init(registry);

    int size = 0;
    uint8_t* first = FileManager::_Load(id, &size);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(10, size);
    EXPECT_EQ(0, std::memcmp(first, "0123456789", 10));
    // The same address: a second load only adds a holder. The unload after it leaves one, so the
    // bytes must remain.
    EXPECT_EQ(first, FileManager::_Load(id));
    FileManager::_Unload(id);
    // The mark is in memory and not in the file, so the next load tells shared bytes from a fresh
    // read.
    first[0] = 'X'; // still held once
    EXPECT_EQ('X', FileManager::_Load(id)[0]) << "the third load shares the held bytes";
    // Two holders are left after the third load, so these two calls release the bytes, and the
    // pointer from the first load must not be used again.
    FileManager::_Unload(id);
    FileManager::_Unload(id);
    EXPECT_EQ('0', FileManager::_Load(id)[0]) << "after the last unload the file is read again";
    FileManager::_Unload(id);

    testsupport::CaptureLog();
    // The declared 16 bytes are delivered although the file has 10: the shortfall is logged, not
    // treated as a failure, and the last 6 are zeroed.
    const uint8_t* padded = FileManager::_Load(shortId, &size);
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("shorter than its registry size"));
    ASSERT_NE(nullptr, padded);
    EXPECT_EQ(16, size);
    EXPECT_EQ(std::vector<uint8_t>(6, 0), std::vector<uint8_t>(padded + 10, padded + 16)) << "zero past the file's end";

    testsupport::CaptureLog();
    const uint8_t* huge = FileManager::_Load(hugeId);
    // Taken before the checks, so that a failing one can print it.
    const std::string hugeLog = testsupport::CapturedLog();
    EXPECT_EQ(nullptr, huge);
    EXPECT_NE(std::string::npos, hugeLog.find("more than a resource may hold")) << hugeLog;

    testsupport::CaptureLog();
    // A missing file and ids on either side of the range all give null.
    EXPECT_EQ(nullptr, FileManager::_Load(missingId));
    EXPECT_EQ(nullptr, FileManager::_Load(-1));
    EXPECT_EQ(nullptr, FileManager::_Load(99));
    // Unloading an invalid id does no harm, and asking for its name gives an empty text rather
    // than null, so callers may use the result as a string.
    FileManager::_Unload(-1);
    EXPECT_STREQ("", FileManager::_GetName(-1));
    EXPECT_STREQ("", FileManager::_GetDvdName(99));
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("ERROR: Invalid resource id -1"));
}

TEST_F(FileManagerTest, ListsTheResourcesDirectlyInsideAFolder)
{
    RegistryWriter registry;
    registry.add("A", "sfx/a.wav", 1);
    registry.add("B", "top.bin", 1);
    registry.add("C", "SFX/deep/c.wav", 1);
    registry.add("D", "sfx/d.wav", 1);
    registry.add("E", "sfxtra.wav", 1);
    registry.add("F", "/lead.bin", 1);
    init(registry);

    int ids[8] = {};
    // Entry 2 is left out because another folder follows in its path; case makes no difference.
    EXPECT_EQ(3, FileManager::_GetResIdsFromDvdFolder("SFX", ids, 8));
    EXPECT_EQ(std::vector<int>({ 0, 3, 4 }), std::vector<int>(ids, ids + 3))
        << "a name that merely begins with the folder counts too";
    // With the slash, "sfxtra.wav" no longer matches and two remain. Null with room for 0 just
    // counts.
    EXPECT_EQ(2, FileManager::_GetResIdsFromDvdFolder("sfx/", nullptr, 0));
    int one[1] = { -7 };
    // The result is the full number of matches even when the array is too small; only as many ids
    // as fit are written.
    EXPECT_EQ(3, FileManager::_GetResIdsFromDvdFolder("sfx", one, 1));
    EXPECT_EQ(0, one[0]);
    EXPECT_EQ(3, FileManager::_GetResIdsFromDvdFolder("", ids, 8));
    // The entries outside any folder. The leading slash of "/lead.bin" does not count as one.
    EXPECT_EQ(std::vector<int>({ 1, 4, 5 }), std::vector<int>(ids, ids + 3));
}

TEST_F(FileManagerTest, DestroyForgetsEveryNameSoThatASecondInitStartsAfresh)
{
    RegistryWriter first;
    first.add("OLD", "old.bin", 1);
    init(first);
    FileManager::Destroy();
    // A lookup after Destroy is allowed and finds nothing.
    EXPECT_EQ(-1, FileManager::_GetId("old.bin"));

    RegistryWriter second;
    second.add("NEW", "new.bin", 1);
    init(second);
    // Asked by constant this time, so both kinds of name must have been forgotten. The new entry
    // starts again at id 0.
    EXPECT_EQ(-1, FileManager::_GetId("OLD"));
    EXPECT_EQ(0, FileManager::_GetId("NEW"));
}

TEST_F(FileManagerTest, MissingRegistryGivesAnEmptyRegistry)
{
    testsupport::CaptureLog();
    // Nothing has been written to the folder yet. Init reports failure, but the manager can still
    // be queried and answers as an empty one.
    EXPECT_FALSE(FileManager::Init());
    const std::string log = testsupport::CapturedLog();
    EXPECT_NE(std::string::npos, log.find("ERROR: Can't load the resource registry"));
    EXPECT_EQ(std::string::npos, log.find("truncated")) << "a missing file is not a corrupt one";
    EXPECT_EQ(0, FileManager::_GetCount());
    EXPECT_EQ(-1, FileManager::_GetId("anything"));
}

TEST_F(FileManagerTest, HostileRegistriesEndInALoggedErrorAndWhatWasWholeBeforeIt)
{
    RegistryWriter registry;
    registry.add("FIRST", "first.bin", 4, { 1, 2 });
    registry.add("SECOND", "second.bin", 8);
    const packkit::ByteWriter whole = registry.build();
    const std::vector<uint8_t>& bytes = whole.bytes();
    // The first entry ends after its two extra values: 4 + (4+5) + (4+9) + 4*3 + 4*2.
    const size_t firstEntryEnd = 4 + 9 + 13 + 12 + 8;

    // Each call loads over the result of the one before, without Destroy. The exact count
    // therefore also shows that no entry of the previous load is left.
    auto expectLoggedFailure = [](const std::vector<uint8_t>& file, int entriesKept) {
        testsupport::CaptureLog();
        EXPECT_FALSE(FileManager::InitFromMemory(file.data(), static_cast<int>(file.size()), "old_mapping.bin"));
        EXPECT_NE(std::string::npos,
                  testsupport::CapturedLog().find("ERROR: Resource registry \"old_mapping.bin\" truncated or corrupt"));
        EXPECT_EQ(entriesKept, FileManager::_GetCount());
    };
    for (size_t end : whole.fieldEnds()) {
        if (end == bytes.size())
            continue;
        SCOPED_TRACE("cut at " + std::to_string(end));
        // The first entry is whole from byte 46 on. A cut between its two extra values, at 42,
        // still loses it.
        expectLoggedFailure(std::vector<uint8_t>(bytes.begin(), bytes.begin() + end), end >= firstEntryEnd ? 1 : 0);
    }
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
        int entriesKept;
    };
    // The first row holds one complete entry before the data runs out, so that one is kept; the
    // others break inside their first entry or have none. An extra count of 0x10000000 would need
    // 1 GiB of values.
    const Case hostile[] = {
        { "count larger than the file",
          ByteWriter().int32(1000000).string("A").string("a").int32(0).int32(1).int32(0).bytes(), 1 },
        { "negative count", ByteWriter().int32(-1).bytes(), 0 },
        { "negative name length", ByteWriter().int32(1).int32(-5).raw(std::string(40, 'x')).bytes(), 0 },
        { "huge name length", ByteWriter().int32(1).int32(0x7FFFFFF0).raw(std::string(40, 'x')).bytes(), 0 },
        { "negative size", ByteWriter().int32(1).string("A").string("a").int32(0).int32(-1).int32(0).bytes(), 0 },
        { "extra count past the end",
          ByteWriter().int32(1).string("A").string("a").int32(0).int32(1).int32(0x10000000).bytes(), 0 },
        { "negative extra count", ByteWriter().int32(1).string("A").string("a").int32(0).int32(1).int32(-2).bytes(),
          0 },
    };
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.what);
        expectLoggedFailure(c.file, c.entriesKept);
    }
    // After all the failed loads the undamaged data still loads completely.
    EXPECT_TRUE(FileManager::InitFromMemory(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(2, FileManager::_GetCount());

    // Read from disk, the registry is named by the path it was read from.
    ASSERT_TRUE(ByteWriter::writeFile("short_mapping.bin", std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)));
    testsupport::CaptureLog();
    // The last 4 bytes are the second entry's extra count. Without it that entry is incomplete,
    // and only the first is kept.
    EXPECT_FALSE(FileManager::Init("short_mapping.bin"));
    EXPECT_NE(std::string::npos,
              testsupport::CapturedLog().find(
                  "ERROR: Resource registry \"short_mapping.bin\" truncated or corrupt: 1 entries read"));
}
