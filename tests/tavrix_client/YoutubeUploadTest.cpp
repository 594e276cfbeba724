/*
 * Tests the two steps of a video upload and the availability check before them. sendAddVideoInfo
 * describes the video and takes a video id from the answer; sendAddVideoData needs that id and
 * posts the replay compressed. The loopback server supplies the answers and keeps the requests,
 * which are decoded again to check fields, password masking and file data. Unlike the other
 * requests, the upload has no time limit, which is shown by moving the test clock.
 */
#include "support/TavrixServiceFixture.h"

#include "online/TavrixSocket.h"
#include "online/TavrixYoutube.h"
#include "support/SocketPump.h"
#include "support/TavrixRequestDecoder.h"

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

class YoutubeUploadTest : public TavrixServiceFixture
{
protected:
    void SetUp() override
    {
        TavrixServiceFixture::SetUp();
        loadServiceConfiguration();
        youtube = std::make_unique<TavrixYoutube>();
        youtube->RegisterObserver(&observer);
        youtube->SetUID("0");
    }
    void TearDown() override
    {
        // The allocator is static and would outlive the test that set it, so each test puts it
        // back to the default.
        TavrixYoutube::SetCompressorAllocator(nullptr, nullptr);
        TavrixServiceFixture::TearDown();
    }

    // Sends 105 and takes the video id "abc123" from its answer.
    void getVideoId()
    {
        // This costs one server request, which is why tests of a refused upload expect a request
        // count of 1 and not 0.
        server.setBody("f|105|r|s|vid|abc123|u|9");
        ASSERT_EQ(youtube->sendAddVideoInfo("ab", "pw", "title", "desc", true), 1);
        ASSERT_TRUE(pump(*youtube));
        ASSERT_STREQ(youtube->GetVideoId(), "abc123");
        // Drops the success event of 105, so the tests compare the events of the upload alone.
        observer.events.clear();
    }

    // Polls the upload until its request is out, the clock moving 100 ms a
    // poll (2 KB go out a poll); the clock's time taken.
    int64_t sendWithTheClockRunning()
    {
        const TavrixSocket& socket = youtube->GetRequestObject()->GetSocket();
        const int64_t start = clock.now();
        // In kReceiving the whole request is out and the answer is awaited. The IsEnabled check
        // ends the loop early if the upload stops before that.
        EXPECT_TRUE(testsupport::PumpWhile(
            [&] { return youtube->IsEnabled() && socket.GetState() != TavrixSocket::kReceiving; },
            [&] {
                clock.advance(100);
                youtube->Update();
            }));
        return clock.now() - start;
    }

    std::unique_ptr<TavrixYoutube> youtube;
};

TEST_F(YoutubeUploadTest, AsksWhetherUploadsAreAvailable)
{
    server.setBody("f|104|r|s|1");
    ASSERT_EQ(youtube->sendCheckReplayVideoAvailable(), 1);
    ASSERT_TRUE(pump(*youtube));
    EXPECT_EQ(testsupport::tavrixRequestFields(server.requests().at(0)), (Events{ "f", "104", "i", "7", "u", "0" }));
    EXPECT_EQ(observer.events, Events{ "success 104 1" });
    // The expected text is what the availability check writes to the trace, including the method
    // name in its prefix.
    EXPECT_TRUE(traced("TavrixUser::sendAddVideoInfo -> buffer = f|104|i|7|u|0|\n"));
}

TEST_F(YoutubeUploadTest, SendsTheInformationWithTheMaskedPasswordAndKeepsTheVideoId)
{
    server.setBody("f|105|r|s|vid|abc123|u|9");
    ASSERT_EQ(youtube->sendAddVideoInfo("ab", "secret", "My ride", "Skate", true), 1);
    ASSERT_TRUE(pump(*youtube));
    EXPECT_STREQ(youtube->GetVideoId(), "abc123");
    EXPECT_EQ(observer.events, Events{ "success 105 vid|abc123|u|9" });

    const Events fields = testsupport::tavrixRequestFields(server.requests().at(0));
    // Nine name and value pairs. Entry 9 is the value of gp, the masked password, which is checked
    // apart from the rest.
    ASSERT_EQ(fields.size(), 18u);
    EXPECT_EQ(Events(fields.begin(), fields.begin() + 9), (Events{ "f", "105", "i", "7", "u", "0", "gu", "ab", "gp" }));
    EXPECT_EQ(Events(fields.begin() + 10, fields.end()),
              (Events{ "l", "My ride", "vc", "Skate", "p", "1", "pt", "1" }));
    const std::string masked = testsupport::decodeTavrixBlob(fields[9]);
    const std::string password = "secret";
    ASSERT_EQ(masked.size(), password.size());
    // Each password byte is combined by XOR with the user name, repeated as often as needed: 's'
    // (0x73) with 'a' (0x61) gives 0x12, 'e' (0x65) with 'b' (0x62) gives 0x07, then 'a' follows
    // again.
    for (size_t i = 0; i < password.size(); ++i)
        EXPECT_EQ(masked[i], static_cast<char>(password[i] ^ "ab"[i % 2])) << i;
    // The trace must hold neither the plain password nor its masked form as sent.
    EXPECT_FALSE(traced("secret"));
    EXPECT_FALSE(traced(fields[9]));
}

TEST_F(YoutubeUploadTest, AnAnswerWithoutAVideoIdLeavesNoneAndTheUploadIsRefused)
{
    getVideoId();
    // A successful answer without a vid entry has to clear the id of the earlier one. Otherwise
    // the upload below would go to the wrong video.
    server.setBody("f|105|r|s|other|1");
    youtube->sendAddVideoInfo("ab", "", "t", "d", false);
    ASSERT_TRUE(pump(*youtube));
    EXPECT_EQ(youtube->GetVideoId(), nullptr);
    // An empty password is allowed and arrives as an empty field, while a null one is refused.
    EXPECT_EQ(testsupport::tavrixRequestFields(server.requests().back()).at(9), "");
    int length = 4;
    EXPECT_EQ(youtube->sendAddVideoData("data", length), 0);
    EXPECT_EQ(observer.events, (Events{ "success 105 other|1", "failure 106 -100" }));
}

TEST_F(YoutubeUploadTest, RefusesMissingArgumentsWithoutSending)
{
    const char* none = nullptr;
    // Refused in turn: an empty user name, a null user name, a null password and a title with the
    // field separator in it. The upload after them is refused because there is no video id yet.
    EXPECT_EQ(youtube->sendAddVideoInfo("", "pw", "t", "d", true), 0);
    EXPECT_EQ(youtube->sendAddVideoInfo(none, "pw", "t", "d", true), 0);
    EXPECT_EQ(youtube->sendAddVideoInfo("a", none, "t", "d", true), 0);
    EXPECT_EQ(youtube->sendAddVideoInfo("a", "pw", "t|x", "d", true), 0);
    int length = 4;
    EXPECT_EQ(youtube->sendAddVideoData("data", length), 0);
    EXPECT_EQ(
        observer.events,
        (Events{ "failure 105 -100", "failure 105 -100", "failure 105 -100", "failure 105 -100", "failure 106 -100" }));
    // With a valid id in place, the next two refusals can only come from the length of 0 and the
    // null data.
    getVideoId();
    length = 0;
    EXPECT_EQ(youtube->sendAddVideoData("data", length), 0);
    length = 4;
    EXPECT_EQ(youtube->sendAddVideoData(none, length), 0);
    EXPECT_EQ(observer.events, (Events{ "failure 106 -100", "failure 106 -100" }));
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(YoutubeUploadTest, UploadsTheCompressedReplayBehindItsLength)
{
    getVideoId();
    // The user id is changed after the information was sent; the upload must carry the new one.
    youtube->SetUID("9");
    std::string replay(70000, '\0');
    // The pattern repeats after 251 bytes, so it compresses well, and a lost or shifted byte shows
    // in the comparison.
    for (size_t i = 0; i < replay.size(); ++i)
        replay[i] = static_cast<char>((i * 7) % 251);
    server.setBody("f|106|r|s|");
    int length = static_cast<int>(replay.size());
    ASSERT_EQ(youtube->sendAddVideoData(replay.data(), length), 1);
    ASSERT_TRUE(pump(*youtube));
    EXPECT_EQ(observer.events, Events{ "success 106 " });

    const std::string request = server.requests().back();
    EXPECT_EQ(testsupport::tavrixRequestFields(request), (Events{ "f", "106", "i", "7", "u", "9", "vid", "abc123" }));
    const std::string head = "filename=\"abc123\"\r\nContent-Type: video/avi\r\n\r\n";
    const size_t start = request.find(head);
    // The search runs from the back because the closing boundary ends the body. What lies between
    // the part's head and this boundary is the file data.
    const size_t end = request.rfind("\r\n------VL_HTTP_POST_AVI--\r\n");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string part = request.substr(start + head.size(), end - start - head.size());
    ASSERT_GT(part.size(), 4u);
    // The uncompressed length comes first, as four bytes with the highest first: 70000 is
    // 0x00011170. The explicit size of 4 is needed because the text begins with a zero byte.
    EXPECT_EQ(part.substr(0, 4), std::string("\x00\x01\x11\x70", 4));
    std::string inflated(replay.size(), '\0');
    // uncompress reads this as the room available and overwrites it with the size produced. The
    // room is exactly the replay's size, so a longer result would fail with an error instead of
    // passing.
    uLongf inflatedLength = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&inflated[0]), &inflatedLength,
                         reinterpret_cast<const Bytef*>(part.data() + 4), static_cast<uLong>(part.size() - 4)),
              Z_OK);
    EXPECT_EQ(inflatedLength, replay.size());
    EXPECT_EQ(inflated, replay);
}

// A null result makes zlib's set-up fail for lack of memory, without using any up.
voidpf refuseAllocation(voidpf, uInt, uInt)
{
    return Z_NULL;
}

// Nothing was handed out, so there is nothing to release.
void freeNothing(voidpf, voidpf) { }

TEST_F(YoutubeUploadTest, ACompressorOutOfMemoryReportsMinus6)
{
    getVideoId();
    TavrixYoutube::SetCompressorAllocator(refuseAllocation, freeNothing);
    int length = 4;
    EXPECT_EQ(youtube->sendAddVideoData("data", length), 0);
    // The -6 is not zlib's code for this case, which is Z_MEM_ERROR, -4. It also differs from the
    // -100 of refused arguments.
    EXPECT_EQ(observer.events, Events{ "failure 106 -6" });
    EXPECT_EQ(server.requestCount(), 1u);
}

// The upload has no time-out: a 400 KB replay takes well over 18 s to go
// out, and an upload whose answer never comes waits until its owner cancels
// it.
TEST_F(YoutubeUploadTest, AnUploadNeverTimesOutAndOnlyACancelEndsOne)
{
    getVideoId();
    // Random bytes hardly compress, so about 400 KB really go out. At 2 KB a poll that is some 200
    // polls, or 20000 ms on the test clock, which is past the time limit of the other requests.
    // The fixed seed keeps the data the same in each run.
    std::mt19937 random(7);
    std::string replay(400 * 1024, '\0');
    for (char& byte : replay)
        byte = static_cast<char>(random());
    for (const bool answered : { true, false }) {
        SCOPED_TRACE(answered ? "answered" : "never answered");
        observer.events.clear();
        if (answered)
            server.setBody("f|106|r|s|");
        else
            server.setResponse("", testsupport::LoopbackHttpServer::Mode::Hold);
        int length = static_cast<int>(replay.size());
        ASSERT_EQ(youtube->sendAddVideoData(replay.data(), length), 1);
        EXPECT_GT(sendWithTheClockRunning(), TavrixYoutube::kRequestTimeoutMs);
        // Sending took longer than that limit, and still nothing may have been reported.
        EXPECT_TRUE(observer.events.empty());
        if (answered) {
            ASSERT_TRUE(pump(*youtube));
            EXPECT_EQ(observer.events, Events{ "success 106 " });
            continue;
        }
        // An hour passes with the answer outstanding; the upload must stay enabled and silent.
        for (int minute = 0; minute < 60; ++minute) {
            clock.advance(60000);
            youtube->Update();
        }
        EXPECT_TRUE(observer.events.empty());
        EXPECT_TRUE(youtube->IsEnabled());
        youtube->Cancel();
        EXPECT_FALSE(youtube->IsEnabled());
        // A poll after the cancel must not report the abandoned upload.
        youtube->Update();
        EXPECT_TRUE(observer.events.empty());
    }
}

} // namespace
