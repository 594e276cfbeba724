/*
 * Sends requests with TavrixHttp to the fixture's local server and compares the bytes that arrive
 * with the text expected. A test first calls one of the send methods, which builds the request,
 * then sentRequest() pumps the exchange to its end and returns the newest request the server
 * recorded. The remaining tests cover URL splitting and input that is refused before anything is
 * sent.
 */
#include "support/TavrixServiceFixture.h"

#include "online/TavrixHttp.h"
#include "online/TavrixSocket.h"

#include <string>

namespace {

class HttpRequestTest : public TavrixServiceFixture
{
protected:
    std::string sentRequest(TavrixHttp& http)
    {
        // The server can record a request only while the exchange is pumped, so this has to come
        // first. If nothing arrived, the empty string makes the caller's comparison fail instead
        // of reading the back of an empty list.
        EXPECT_TRUE(pump(http));
        return server.requests().empty() ? std::string() : server.requests().back();
    }
};

TEST_F(HttpRequestTest, GetRequestsAreByteExact)
{
    TavrixHttp http("127.0.0.1", "3", "/p.php", kGameTavrixFlavour);
    ASSERT_TRUE(http.sendByGet("http://127.0.0.1/p.php", "b=X"));
    EXPECT_FALSE(http.IsSendByPost());
    EXPECT_EQ(sentRequest(http), "GET http://127.0.0.1/p.php?b=X&v=3 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

    // The same object sends again once its first exchange is over; this variant leaves out the
    // "&v=3" taken from the constructor's version.
    ASSERT_TRUE(http.sendByGetWithNoVer("http://127.0.0.1/ope/ServerConfig.php", "b=Y"));
    EXPECT_EQ(sentRequest(http), "GET http://127.0.0.1/ope/ServerConfig.php?b=Y HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_STREQ(http.GetResponse(), "");
    EXPECT_EQ(http.GetResponseLen(), 0);
}

// The body is "b=ABC" (5) plus "&v=3" (4), hence a Content-length of 9.
TEST_F(HttpRequestTest, FormPostCountsTheVersionInItsLength)
{
    TavrixHttp http("127.0.0.1", "3", "/p.php", kGameTavrixFlavour);
    ASSERT_TRUE(http.sendByPost("http://127.0.0.1/p.php", "b=ABC"));
    EXPECT_TRUE(http.IsSendByPost());
    EXPECT_EQ(sentRequest(http),
              "POST http://127.0.0.1/p.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
              "Content-type: application/x-www-form-urlencoded\r\nContent-length: 9\r\n\r\n"
              "b=ABC&v=3");
}

TEST_F(HttpRequestTest, VideoPostCarriesOnePartEvenWithoutData)
{
    TavrixHttp http("127.0.0.1", "3", "/p.php", kGameTavrixFlavour);
    // In multipart bodies a delimiter is the boundary with two dashes before it, so the four
    // dashes in the header become six here, and the closing one ends in two more.
    const std::string part = "------VL_HTTP_POST_AVI\r\nContent-Disposition: form-data; name=\"file\"; "
                             "filename=\"v1\"\r\nContent-Type: video/avi\r\n\r\n"
                             "\r\n------VL_HTTP_POST_AVI--\r\n";
    const std::string head = "POST http://127.0.0.1/p.php?b=Q&v=3 HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n"
                             "Content-Type: multipart/form-data; boundary=----VL_HTTP_POST_AVI\r\n"
                             "Content-length: " +
        std::to_string(part.size()) + "\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n";
    // The length goes in as the number of data bytes and comes back as the size of the whole
    // request, header included.
    int length = 0;
    ASSERT_TRUE(http.sendVideoByPost("http://127.0.0.1/p.php", "b=Q", "", length, "v1"));
    EXPECT_EQ(length, static_cast<int>(head.size() + part.size()));
    EXPECT_EQ(sentRequest(http), head + part);

    // The leading zero byte shows that the data is taken by length and not as a terminated string.
    const std::string data("\0\1\2", 3);
    // Has to be set again, since the previous call replaced it with the request size.
    length = 3;
    ASSERT_TRUE(http.sendVideoByPost("http://127.0.0.1/p.php", "b=Q", data.data(), length, "v1"));
    const std::string sent = sentRequest(http);
    EXPECT_NE(sent.find("video/avi\r\n\r\n" + data + "\r\n------VL_HTTP_POST_AVI--\r\n"), std::string::npos);
}

// The host keeps its port and the path starts at the first slash after it. A missing path is
// accepted as empty, while a missing scheme or a null URL is refused.
TEST_F(HttpRequestTest, HostWithAPortIsNotSplit)
{
    std::string host;
    std::string path;
    ASSERT_TRUE(TavrixHttp::SplitUrl("http://h:8080/a/b.php", &host, &path));
    EXPECT_EQ(host, "h:8080");
    EXPECT_EQ(path, "/a/b.php");
    ASSERT_TRUE(TavrixHttp::SplitUrl("http://h", &host, &path));
    EXPECT_EQ(host, "h");
    EXPECT_EQ(path, "");
    EXPECT_FALSE(TavrixHttp::SplitUrl("h/a", &host, &path));
    EXPECT_FALSE(TavrixHttp::SplitUrl(nullptr, &host, &path));
}

TEST_F(HttpRequestTest, RefusesWhatItCannotSend)
{
    TavrixHttp http("127.0.0.1", "3", "/p.php", kGameTavrixFlavour);
    EXPECT_FALSE(http.sendByGet(nullptr, "b=X"));
    EXPECT_FALSE(http.sendByGet("http://127.0.0.1/p.php", nullptr));
    EXPECT_FALSE(http.sendByPost("", "b=X"));
    const std::string longQuery = "b=" + std::string(1000, 'A');
    EXPECT_FALSE(http.sendByGet("http://127.0.0.1/p.php", longQuery.c_str()));
    // Null data with a length of 4 is refused, whereas empty data with length 0 was accepted
    // above.
    int length = 4;
    EXPECT_FALSE(http.sendVideoByPost("http://127.0.0.1/p.php", "b=Q", nullptr, length, "v"));
    // A refusal must leave the socket unstarted, not merely report false.
    EXPECT_EQ(http.GetSocket().GetState(), TavrixSocket::kIdle);
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
