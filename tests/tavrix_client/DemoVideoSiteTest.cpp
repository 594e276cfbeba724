// The game's video component against the demo's video site: the site reads
// the account the way the client masks and encodes it, and counts the
// replay the client compresses, so the replay demo's upload goes through.

#include "support/TavrixServiceFixture.h"

#include "online/TavrixSocketFactory.h"
#include "online/TavrixYoutube.h"
#include "support/DemoAccount.h"
#include "support/DemoVideoSite.h"

#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::DemoVideoSite;
using Events = std::vector<std::string>;

// Drives the client's two-step video upload against the demo site and checks both ends: the events
// the observer receives and what the site recorded. SetUp points the socket factory at the site's
// port before it creates the client; logIn sends the account and pumps the exchange, and the
// replay follows under the user id from the answer. The last test hands requests it builds itself
// straight to Unpack, to try damaged uploads.
class DemoVideoSiteTest : public TavrixServiceFixture
{
protected:
    void SetUp() override
    {
        TavrixServiceFixture::SetUp();
        loadServiceConfiguration();
        // Ends SetUp before a client is pointed at a port where nobody listens.
        ASSERT_TRUE(site.isListening());
        TavrixSocketFactory::SetPortOverride(site.port());
        youtube = std::make_unique<TavrixYoutube>();
        youtube->RegisterObserver(&observer);
        youtube->SetUID("0");
    }

    void logIn(const char* password)
    {
        // The call takes writable char pointers, hence the arrays and the string copy. For an
        // empty password &typed[0] is still valid and points at the terminator.
        char user[] = "alice", title[] = "Grindova 2010-03-05 09:07:03", description[] = "Grindova";
        std::string typed = password;
        ASSERT_EQ(youtube->sendAddVideoInfo(user, &typed[0], title, description, true), 1);
        ASSERT_TRUE(pump(*youtube));
    }

    // The order matters: video is constructed from site, and destruction runs backwards, client
    // first and site last.
    testsupport::ScriptedPlayerService site;
    DemoVideoSite video{ site, 0, 0 };
    std::unique_ptr<TavrixYoutube> youtube;
};

TEST_F(DemoVideoSiteTest, TakesTheAccountAndCountsTheWholeReplay)
{
    logIn(testsupport::kDemoPassword);
    ASSERT_EQ(observer.events, Events{ "success 105 vid|replay1|u|42" });
    // The id in the last field of the answer, set here by hand in place of the "0" from SetUp.
    char user[] = "42";
    youtube->SetUID(user);
    // The pattern repeats every 251 bytes, so it compresses well: the part must be smaller than
    // the replay, yet longer than its four length bytes.
    std::string replay(70000, '\0');
    for (size_t i = 0; i < replay.size(); ++i)
        replay[i] = static_cast<char>((i * 7) % 251);
    int length = static_cast<int>(replay.size());
    ASSERT_EQ(youtube->sendAddVideoData(&replay[0], length), 1);
    ASSERT_TRUE(pump(*youtube));
    EXPECT_EQ(observer.events.back(), "success 106 vid|replay1");
    const std::vector<DemoVideoSite::Upload> uploads = video.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].accepted);
    EXPECT_EQ(uploads[0].videoId, "replay1");
    EXPECT_EQ(uploads[0].replayBytes, replay.size());
    EXPECT_GT(uploads[0].partBytes, 4u);
    EXPECT_LT(uploads[0].partBytes, replay.size());
}

// A password one letter off, and one of another length, which the mask
// repeats the account's name for.
TEST_F(DemoVideoSiteTest, RefusesAnotherPassword)
{
    for (const char* password : { "PassWorD", "PassWord!", "" }) {
        SCOPED_TRACE(password);
        // Cleared so that each try must give exactly one event, while the site's count of refusals
        // runs on to 3.
        observer.events.clear();
        logIn(password);
        EXPECT_EQ(observer.events, Events{ "failure 105 " + std::to_string(DemoVideoSite::kRefused) });
    }
    EXPECT_EQ(video.refusedLogins(), 3);
}

TEST_F(DemoVideoSiteTest, RefusesAnUploadThatDoesNotUnpackToItsLength)
{
    logIn(testsupport::kDemoPassword);
    const auto requestWith = [](const std::string& part) {
        return "POST /x HTTP/1.1\r\n\r\n------VL_HTTP_POST_AVI\r\nContent-Disposition: form-data; "
               "name=\"file\"; filename=\"replay1\"\r\nContent-Type: video/avi\r\n\r\n" +
            part + "\r\n------VL_HTTP_POST_AVI--\r\n";
    };
    // The explicit 4 keeps the zero bytes, which would end a C string. They are a big-endian
    // length, here 256.
    const std::string part = std::string("\x00\x00\x01\x00", 4) + "not a zlib stream";
    const std::string request = requestWith(part);
    const DemoVideoSite::Upload upload = DemoVideoSite::Unpack(request);
    EXPECT_EQ(upload.videoId, "replay1");
    EXPECT_EQ(upload.partBytes, part.size());
    EXPECT_FALSE(upload.accepted);
    EXPECT_FALSE(DemoVideoSite::Unpack(request.substr(0, request.size() / 2)).accepted) << "cut short";

    // A whole stream of 100 bytes that says it holds 200.
    const std::string replay(100, 'r');
    std::vector<Bytef> packed(compressBound(uLong(replay.size())));
    // Goes in as the buffer's capacity and comes back as the stream's length; only that many bytes
    // are copied below.
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(replay.data()), uLong(replay.size())),
              Z_OK);
    const std::string stream(packed.begin(), packed.begin() + long(packedSize));
    // 0x64 is 100, the true length; 0xc8 claims 200 for the same stream.
    EXPECT_TRUE(DemoVideoSite::Unpack(requestWith(std::string("\x00\x00\x00\x64", 4) + stream)).accepted);
    EXPECT_FALSE(DemoVideoSite::Unpack(requestWith(std::string("\x00\x00\x00\xc8", 4) + stream)).accepted)
        << "shorter than it says";
}

} // namespace
