// The overlay's clock, resource folder and portability layer.
#include "support/ClientCopies.h"

#include "IO/FileSystem/FileSystemIPhone.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "online/PN_API.h"

#include <cstring>
#include <string>
#include <vector>

namespace orvixtest {
namespace {

using Events = std::vector<std::string>;

// Pins down the overlay's platform layer: its clock values, a time-out across the clock's wrap,
// config paths, string helpers and file handles. The first clock test and the time-out test set a
// test clock by hand, while the second clock test reads the real time. Names under orvix:: belong
// to the overlay, and the same names under a bare :: to the game, which matters where both open
// files. The resource path and the file tables outlive a test, so the tests that change them unset
// the path or close their handles.
TEST(OverlayClockTest, TheClockValueWrapsEvery65536SecondsWhileTheCountGoesOn)
{
    testsupport::OrvixTestClock clock;
    clock.setMicroseconds(65535999000LL);
    EXPECT_EQ(orvix::OVQGetMSTime(), 65535999);
    EXPECT_EQ(orvix::PN_API_GET_TIME(), 65535999);
    EXPECT_EQ(orvix::OVQGetMSCount(), 65535999);
    // The step is one millisecond. It makes 65536 s, whose low 16 bits are 0, so the value falls
    // to 0 while the count goes on to 65536000.
    clock.advance(1);
    EXPECT_EQ(orvix::OVQGetMSTime(), 0);
    EXPECT_EQ(orvix::OVQGetMSCount(), 65536000);
    // 70000.5 s: 70000 & 0xFFFF is 4464.
    clock.setMicroseconds(70000500000LL);
    // The milliseconds are added after the wrap: 4464 * 1000 + 500.
    EXPECT_EQ(orvix::OVQGetMSTime(), 4464500);
}

TEST(OverlayClockTest, TheSystemClockReadsTheTimeOfDay)
{
    const int64_t before = orvix::OVQGetMSCount();
    const int value = orvix::OVQGetMSTime();
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 65536000);
    // Dividing by 1000 leaves the wrapped seconds, which must equal the unwrapped count's seconds
    // modulo 65536.
    EXPECT_EQ(static_cast<int64_t>(value) / 1000, (before / 1000) % 65536);
}

using OverlayTimeoutTest = ClientCopyTest<OverlayCopy>;

TEST_F(OverlayTimeoutTest, ATimeOutAcrossTheWrapComesAfter18000Milliseconds)
{
    service.stall(TAVRIX_FN_LOGIN, "f|15|r|s|");
    clock.setMicroseconds(65530000000LL); // 6 s before the clock value wraps
    ASSERT_EQ(component->Send(TAVRIX_FN_LOGIN), 1);
    // The request must have arrived before the clock moves, so that what follows tests the wait
    // for an answer and not the sending.
    pumpUntilReceived(1);
    // The clock value is now 65530000 + 18000 - 65536000 = 12000, below the value at the start, so
    // a plain difference would be negative. Exactly 18000 ms is still in time; one more ends the
    // wait.
    clock.advance(18000);
    component->Update();
    EXPECT_TRUE(observer.events.empty());
    clock.advance(1);
    component->Update();
    EXPECT_EQ(observer.events, Events{ "timeout 15" });
}

TEST(OverlayResourceFolderTest, ConfigPathsLieInTheResourceFolder)
{
    char path[64];
    orvix::OVQSetResourcePath("/data/bundle");
    // The function adds the slash: 12 + 1 + 9 = 22 characters. The result leaves out the
    // terminator, so the buffer needs 23 bytes.
    EXPECT_EQ(orvix::OVQGetConfigFilePath(path, sizeof path, "oconf.bar"), 22);
    EXPECT_STREQ(path, "/data/bundle/oconf.bar");
    // Exactly full, then one byte short: refused with an empty path.
    EXPECT_EQ(orvix::OVQGetConfigFilePath(path, 23, "oconf.bar"), 22);
    EXPECT_EQ(orvix::OVQGetConfigFilePath(path, 22, "oconf.bar"), -1);
    EXPECT_STREQ(path, "");
    // Unset: the bundle folder, the one holding "_packMac".
    orvix::OVQSetResourcePath(nullptr);
    char bundlePath[4096];
    ASSERT_GT(orvix::OVQGetConfigFilePath(bundlePath, sizeof bundlePath, "oconf.bar"), 0);
    EXPECT_EQ(std::string(bundlePath), FileSystemIPhone::getBundlePath() + "oconf.bar");
}

TEST(OverlayPortabilityTest, OverlayWrappers)
{
    // A length of -1 compares to the end, 6 stops before the differing last letters, and 0
    // compares nothing and so finds equality. "a" sorts before "B" only because case is folded; by
    // character code it would come after. A null on either side gives -1, the same as "less".
    EXPECT_EQ(orvix::PN_API_STRICMP("Tavrix", "tAVRIX", -1), 0);
    EXPECT_EQ(orvix::PN_API_STRICMP("TavrixA", "tavrixB", 6), 0);
    EXPECT_EQ(orvix::PN_API_STRICMP("a", "b", 0), 0);
    EXPECT_LT(orvix::PN_API_STRICMP("a", "B", -1), 0);
    EXPECT_EQ(orvix::PN_API_STRICMP(nullptr, "a", -1), -1);
    EXPECT_EQ(orvix::PN_API_STRICMP("a", nullptr, 3), -1);
    EXPECT_EQ(orvix::PN_API_STRNCMP("abcx", "abcy", 3), 0);
    EXPECT_NE(orvix::PN_API_STRNCMP("abcx", "abcy", 4), 0);
    EXPECT_EQ(orvix::PN_API_ATOI(nullptr), 0);
    EXPECT_EQ(orvix::PN_API_ATOI("42x"), 42);
    EXPECT_DOUBLE_EQ(orvix::PN_API_ATOF("2.5"), 2.5);

    // An array and not a pointer to a literal, since the set functions write in place and return
    // the text they were given.
    char text[] = "abcdef";
    EXPECT_EQ(orvix::PN_API_STRNSET(text, '*', 3), text);
    EXPECT_STREQ(text, "***def");
    orvix::PN_API_STRNSET(text, '-', 0);
    EXPECT_STREQ(text, "***def");
    EXPECT_EQ(orvix::PN_API_STRNSET(nullptr, '-', 3), nullptr);
    orvix::PN_API_STRSET(text, '#');
    EXPECT_STREQ(text, "######");

    char out[8];
    // Fields count from 0, so 1 is "b". The 0 returned says that it was found, not where, as "b"
    // begins at offset 2.
    EXPECT_EQ(orvix::getValue("a|b|c", out, sizeof out, 1, '|'), 0);
    EXPECT_STREQ(out, "b");
}

TEST(OverlayPortabilityTest, ParseDataNewCopiesAFieldThatExists)
{
    struct Case
    {
        const char* text;
        int field;
        // Offset of the field's first character in the text: in "a|bc|d", "bc" begins at 2 and "d"
        // at 5. It is -1 for an empty field, one past the end, or a null text.
        int index;
        const char* value;
    };
    const Case cases[] = {
        { "a|bc|d", 0, 0, "a" },    { "a|bc|d", 1, 2, "bc" },  { "a|bc|d", 2, 5, "d" },
        { "a||c", 1, -1, nullptr }, { "a|b", 3, -1, nullptr }, { nullptr, 0, -1, nullptr },
    };
    for (const Case& c : cases) {
        // Starts as a non-null pointer, so a call that left it untouched would fail the null check
        // below.
        char* value = reinterpret_cast<char*>(1);
        EXPECT_EQ(orvix::PN_API_PARSE_DATA_NEW(c.text, &value, c.field, '|'), c.index);
        if (c.value)
            EXPECT_STREQ(value, c.value);
        else
            EXPECT_EQ(value, nullptr);
        // The copy belongs to the caller and is an array; deleting the null of a failed case does
        // nothing.
        delete[] value;
    }
}

TEST(OverlayPortabilityTest, TheOverlayHasAFileTableOfItsOwn)
{
    testsupport::ScratchFolder folder;
    folder.write("f", "12345");
    const std::string path = folder.file("f");
    std::vector<int> gameHandles;
    for (int i = 0; i < 8; ++i)
        gameHandles.push_back(::PN_API_FILE_OPEN(path.c_str(), "rb"));
    // The table has eight places, and 0 means that none was free; handles therefore start at 1.
    EXPECT_EQ(::PN_API_FILE_OPEN(path.c_str(), "rb"), 0);
    // The game copy's eight open files leave the overlay's table empty.
    std::vector<int> handles;
    for (int i = 0; i < 8; ++i)
        handles.push_back(orvix::PN_API_FILE_OPEN(path.c_str(), "rb"));
    EXPECT_EQ(handles, (std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(orvix::PN_API_FILE_OPEN(path.c_str(), "rb"), 0);
    orvix::PN_API_FILE_CLOSE(3);
    // The freed place is given out again under the same number, so the list in handles still names
    // every open file and the loop below closes each once.
    EXPECT_EQ(orvix::PN_API_FILE_OPEN(path.c_str(), "rb"), 3);
    EXPECT_EQ(orvix::PN_API_FILE_GET_LENGTH(3), 5);
    char bytes[8] = {};
    EXPECT_EQ(orvix::PN_API_FILE_READ(bytes, 1, 5, 3), 5);
    EXPECT_STREQ(bytes, "12345");
    EXPECT_EQ(orvix::PN_API_FILE_GET_LENGTH(9), -1);
    for (int handle : handles)
        orvix::PN_API_FILE_CLOSE(handle);
    for (int handle : gameHandles)
        ::PN_API_FILE_CLOSE(handle);
}

TEST(OverlayObserverTest, TheRecordingObserverWritesOneLinePerCallback)
{
    testsupport::RecordingOrvixObserver recording;
    recording.OnChatRoomInvitation("room", nullptr, "c", "d");
    recording.OnChatRoomConfigResult("room", false);
    // The last argument, 3, leaves no mark in the recorded line; a null text is written as
    // "(null)" and a bool as a word.
    recording.OnRequestSuccess(15, "u|1", 3);
    EXPECT_EQ(
        recording.events,
        (Events{ "OnChatRoomInvitation room (null) c d", "OnChatRoomConfigResult room false", "success 15 u|1" }));
}

} // namespace
} // namespace orvixtest
