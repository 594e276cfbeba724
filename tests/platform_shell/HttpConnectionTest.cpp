/*
 * Drives HttpConnection against servers on the loopback address and compares what it reports with
 * what was sent. A test sets the server's canned answer, starts a request through Recorder, then
 * turns the run loop until the recorder drops its connection or a limit passes. After that it
 * checks the order of the events, the status, body and error text, and in places the requests the
 * server saw. The URL parser is tested by itself with a table of texts. The certificate test needs
 * TLS, so it runs openssl as a child process.
 */
#include "platform/net/HttpConnection.h"
#include "platform/net/HttpConnectionDelegate.h"
#include "platform/net/HttpUrl.h"
#include "platform/runloop/RunLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using platform::HttpConnection;
using platform::RunLoop;
using testsupport::LoopbackHttpServer;

TEST(HttpUrl, ParsesPlainHttpUrlsAndRefusesTheRest)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* host;
        int port;
        const char* target;
    };
    const Case cases[] = {
        { "http://Example.COM", true, "example.com", 80, "/" },
        { "http://127.0.0.1:8080/redir/?a=1&b=2#top", true, "127.0.0.1", 8080, "/redir/?a=1&b=2" },
        { "HTTPS://store.example.com/app/id1", true, "store.example.com", 443, "/app/id1" },
        { "http://h?x=1", true, "h", 80, "/?x=1" },
        { "ftp://example.com/", false, "", 0, "" },
        { "javascript:alert(1)", false, "", 0, "" },
        { "http://", false, "", 0, "" },
        { "http://user@host/", false, "", 0, "" },
        { "http://host:0/", false, "", 0, "" },
        { "http://host:65536/", false, "", 0, "" },
        { "http://host:99999999999999999999/", false, "", 0, "" },
        { "http://host:/", false, "", 0, "" },
        { "http://ho st/", false, "", 0, "" },
        { "http://host/a b", false, "", 0, "" },
        { "http://host/\n", false, "", 0, "" },
        { "http://-host/", false, "", 0, "" },
        { "", false, "", 0, "" },
    };
    for (const Case& c : cases) {
        platform::HttpUrl url;
        ASSERT_EQ(url.parse(c.text), c.ok) << c.text;
        // The host, port and target of a refused row are fillers, so they are not compared.
        if (!c.ok)
            continue;
        EXPECT_EQ(url.host(), c.host) << c.text;
        EXPECT_EQ(url.port(), c.port) << c.text;
        EXPECT_EQ(url.target(), c.target) << c.text;
    }
    platform::HttpUrl url;
    EXPECT_FALSE(url.parse(nullptr));
    // The prefix makes a well-formed URL of 9 + 9000 = 9009 characters, which leaves its length as
    // the reason for the refusal.
    EXPECT_FALSE(url.parse(std::string(9000, 'a').insert(0, "http://h/").c_str()));
}

// Records what the connection says; drops the connection when it ends.
class Recorder : public platform::HttpConnectionDelegate
{
public:
    void connectionDidReceiveResponse(HttpConnection&, int s) override
    {
        status = s;
        events += "response;";
    }
    // Appends, since a body may come in several pieces. Pieces are left out of the events, so the
    // expected strings do not depend on how the body was split.
    void connectionDidReceiveData(HttpConnection&, const char* data, size_t size) override { body.append(data, size); }
    void connectionDidFailWithError(HttpConnection&, const std::string& description) override
    {
        error = description;
        events += "fail;";
        // Destroys the connection from inside its own callback, which HttpConnection has to allow.
        // It comes last because the connection reference is dead afterwards; the description is
        // copied before it for the same reason.
        connection.reset();
    }
    void connectionDidFinishLoading(HttpConnection&) override
    {
        events += "finish;";
        connection.reset();
    }

    // Returns false when HttpConnection::start gives no connection. A failure to reach the server
    // is different: start succeeds and the failure arrives later as an event.
    bool start(RunLoop& loop, const std::string& url, double timeout = 5.0)
    {
        connection = HttpConnection::start(loop, url.c_str(), timeout, *this);
        return connection != nullptr;
    }
    // Stops when a callback has reset the connection, or at the limit without reporting anything;
    // a test notices the latter by the missing "finish;" or "fail;". The limit is checked between
    // turns, so the wait can overrun it by about one turn.
    void runUntilDone(RunLoop& loop, double limit = 5.0, double turn = 0.01)
    {
        const double end = RunLoop::now() + limit;
        while (connection && RunLoop::now() < end)
            loop.runOnce(turn);
    }

    // Owns the request and doubles as the running flag: finishing and failing reset it, but a
    // cancel leaves it set.
    std::unique_ptr<HttpConnection> connection;
    // Stays 0 when no response was reported, which the tables use for answers that fail before
    // that point.
    int status = 0;
    std::string body;
    std::string error;
    // Callbacks in the order they came, such as "response;finish;". Comparing the whole string
    // also catches a repeated, missing or extra event.
    std::string events;
};

class HttpConnectionTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without its server.
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    // The order matters: members are destroyed in reverse, so a connection the recorder still
    // holds goes before the loop and the server it uses.
    LoopbackHttpServer server;
    RunLoop loop;
    Recorder recorder;
};

TEST_F(HttpConnectionTest, FetchesABodyWithAnUncachedGet)
{
    server.setBody("http://store.example.com/app?id=1\n");
    ASSERT_TRUE(recorder.start(loop, server.baseUrl() + "/redir/?from=ABCD&lg=EN"));
    recorder.runUntilDone(loop);

    EXPECT_EQ(recorder.events, "response;finish;");
    EXPECT_EQ(recorder.status, 200);
    EXPECT_EQ(recorder.body, "http://store.example.com/app?id=1\n");
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix.
    EXPECT_EQ(requests[0].rfind("GET /redir/?from=ABCD&lg=EN HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("Host: 127.0.0.1:" + std::to_string(server.port())), std::string::npos);
    EXPECT_NE(requests[0].find("Cache-Control: no-cache"), std::string::npos);
    // A finished request must have taken its sources out of the loop.
    EXPECT_FALSE(loop.hasSources());
}

TEST_F(HttpConnectionTest, APostSendsItsBodyWithItsContentType)
{
    server.setBody("thanks");
    // The literal has 17 written characters, one of them a NUL, and the size of 18 takes in its
    // terminator too. A body measured as a C string would stop at 15 bytes, so the Content-Length
    // of 18 below shows that the size is used.
    const std::string body = std::string("name=a&review=b\0c", 18);
    recorder.connection = HttpConnection::post(loop, (server.baseUrl() + "/redir/review.php").c_str(), 5.0,
                                               "application/x-www-form-urlencoded", body, recorder);
    ASSERT_TRUE(recorder.connection);
    recorder.runUntilDone(loop);
    EXPECT_EQ(recorder.body, "thanks");
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("POST /redir/review.php HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("\r\nContent-Length: 18\r\n"), std::string::npos);
    EXPECT_EQ(requests[0].substr(requests[0].size() - body.size()), body);

    // An empty type is refused, and so is one with a line break, which would otherwise add a
    // header of its own to the request.
    for (const char* type : { "", "text/plain\r\nX-Injected: 1" })
        EXPECT_FALSE(HttpConnection::post(loop, server.baseUrl().c_str(), 5.0, type, body, recorder)) << type;
}

TEST_F(HttpConnectionTest, ResponsesAreFramedByLengthByChunksOrByTheClose)
{
    struct Case
    {
        const char* raw;
        const char* events;
        int status;
        const char* body;
    };
    // A body cut short still reports the response and keeps what came: 5 of 10 promised bytes give
    // "response;fail;" with "short". An unreadable first chunk size gives "fail;" and status 0
    // although the head was good, so the head by itself is not reported there. Without a length or
    // chunks, the close ends the body and counts as success.
    const Case cases[] = {
        // Bytes past the length are not body.
        { "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", "response;finish;", 200, "abc" },
        { "HTTP/1.0 404 Not Found\r\ncontent-length:0\r\n\r\n", "response;finish;", 404, "" },
        { "HTTP/1.0 200 OK\r\n\r\nuntil the end", "response;finish;", 200, "until the end" },
        { "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nshort", "response;fail;", 200, "short" },
        { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", "response;finish;",
          200, "abcde" },
        { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n", "fail;", 0, "" },
        { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", "response;fail;", 200, "abc" },
        { "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n", "fail;", 0, "" },
        { "garbage\r\n\r\n", "fail;", 0, "" },
        { "HTTP/1.0 200 OK\r\nX: y", "fail;", 0, "" },
        { "HTTP/1.0 200 OK\r\n", "fail;", 0, "" },
    };
    for (const Case& c : cases) {
        // A fresh recorder for each row, so that status, body and events do not carry over from
        // the row before.
        Recorder r;
        server.setResponse(c.raw);
        ASSERT_TRUE(r.start(loop, server.baseUrl() + "/"));
        r.runUntilDone(loop);
        EXPECT_EQ(r.events, c.events) << c.raw;
        EXPECT_EQ(r.status, c.status) << c.raw;
        EXPECT_EQ(r.body, c.body) << c.raw;
    }
}

TEST_F(HttpConnectionTest, AnOverlongHeadFails)
{
    // The filler by itself is 10 bytes over the limit, and the head is otherwise well formed, so
    // its size is what makes it fail.
    server.setResponse("HTTP/1.0 200 OK\r\nX: " + std::string(HttpConnection::MAX_HEAD + 10, 'x') + "\r\n\r\n");
    ASSERT_TRUE(recorder.start(loop, server.baseUrl() + "/"));
    recorder.runUntilDone(loop);
    EXPECT_EQ(recorder.events, "fail;");
}

TEST_F(HttpConnectionTest, AConnectionClosedWithoutAnAnswerFails)
{
    server.setResponse("", LoopbackHttpServer::Mode::CloseAtOnce);
    ASSERT_TRUE(recorder.start(loop, server.baseUrl() + "/"));
    recorder.runUntilDone(loop);
    EXPECT_EQ(recorder.events, "fail;");
    EXPECT_EQ(recorder.error, "The network connection was lost.");
}

TEST_F(HttpConnectionTest, ASilentServerTimesOut)
{
    server.setResponse("", LoopbackHttpServer::Mode::Hold);
    // Taken before the request starts, so the time measured covers the whole time-out; the lower
    // bound below catches a request that gives up early.
    const double start = RunLoop::now();
    ASSERT_TRUE(recorder.start(loop, server.baseUrl() + "/", 0.2));
    recorder.runUntilDone(loop);
    EXPECT_EQ(recorder.events, "fail;");
    EXPECT_EQ(recorder.error, "The request timed out.");
    EXPECT_GE(RunLoop::now() - start, 0.2);
}

// With turns far longer than the request needs, the loop wakes when curl or
// the request's time-out needs it instead of at the turn's end: the answer
// comes before the request's own time-out (half a turn), and a silent
// server's request times out within half a turn too, a hundred times its
// 0.2 s, so that only a turn waited to its end misses the bound.
TEST_F(HttpConnectionTest, LongLoopTurnsWakeForCurlAndForTheTimeOut)
{
    constexpr double kTurn = 40.0;
    server.setBody("ok");
    ASSERT_TRUE(recorder.start(loop, server.baseUrl() + "/", kTurn / 2));
    recorder.runUntilDone(loop, kTurn, kTurn);
    EXPECT_EQ(recorder.events, "response;finish;");

    LoopbackHttpServer silent;
    ASSERT_TRUE(silent.isListening());
    silent.setResponse("", LoopbackHttpServer::Mode::Hold);
    Recorder waiting;
    const double start = RunLoop::now();
    ASSERT_TRUE(waiting.start(loop, silent.baseUrl() + "/", 0.2));
    waiting.runUntilDone(loop, kTurn, kTurn);
    EXPECT_EQ(waiting.error, "The request timed out.");
    EXPECT_LT(RunLoop::now() - start, kTurn / 2);
}

TEST_F(HttpConnectionTest, NoServerOrNoHttpUrlMeansNoAnswer)
{
    // A port nobody listens on, over http and https: reported as a failure.
    for (const char* url : { "http://127.0.0.1:1/", "https://127.0.0.1:1/" }) {
        // The URLs are valid, so start succeeds and the failure comes through the delegate. Over
        // https the text is the same, because the TCP connection fails before any handshake. The
        // texts after the loop are refused by start itself.
        Recorder r;
        ASSERT_TRUE(r.start(loop, url)) << url;
        r.runUntilDone(loop);
        EXPECT_EQ(r.events, "fail;") << url;
        EXPECT_EQ(r.error, "Could not connect to the server.") << url;
    }
    EXPECT_FALSE(recorder.start(loop, "not a url"));
    EXPECT_FALSE(recorder.start(loop, "ftp://127.0.0.1/"));
    EXPECT_FALSE(recorder.start(loop, "file:///etc/passwd"));
}

TEST_F(HttpConnectionTest, RedirectsAreFollowedABoundedNumberOfTimesToHttpOnly)
{
    // The chain covers a relative Location, then an absolute one, then a chunked answer. Chunk
    // sizes are hexadecimal: 5 bytes of "http:" and 14, that is 20, bytes of
    // "//store.example.com/". The delegate sees one response, the last, and "skip" from the first
    // answer must not reach the body.
    server.setResponseForPath("/start", "HTTP/1.1 302 Found\r\nLocation: /middle\r\nContent-Length: 4\r\n\r\nskip");
    server.setResponseForPath(
        "/middle", "HTTP/1.1 301 Moved\r\nLocation: " + server.baseUrl() + "/end\r\nContent-Length: 0\r\n\r\n");
    server.setResponseForPath("/end",
                              "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                              "5\r\nhttp:\r\n14\r\n//store.example.com/\r\n0\r\n\r\n");
    ASSERT_TRUE(recorder.start(loop, server.baseUrl() + "/start"));
    recorder.runUntilDone(loop);
    EXPECT_EQ(recorder.events, "response;finish;");
    EXPECT_EQ(recorder.status, 200);
    EXPECT_EQ(recorder.body, "http://store.example.com/");
    EXPECT_EQ(server.requests().size(), 3u);

    struct Case
    {
        const char* path;
        const char* answer;
        // How many requests the server must have seen. The loop case takes the first request plus
        // MAX_REDIRECTS followed ones, and the redirect answering the last of them is the failure.
        // For the other schemes it is 1, as the target is not followed.
        size_t requests;
        const char* error;
    };
    const char* notHttp = "The server redirected to an address that is not http or https.";
    const Case cases[] = {
        { "/loop", "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n",
          HttpConnection::MAX_REDIRECTS + 1, "The server redirected too many times." },
        { "/ftp", "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n", 1, notHttp },
        { "/file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n", 1, notHttp },
    };
    for (const Case& c : cases) {
        // A server for each case, because the fixture's has already recorded the three requests of
        // the chain above.
        LoopbackHttpServer own;
        own.setResponseForPath(c.path, c.answer);
        Recorder r;
        ASSERT_TRUE(r.start(loop, own.baseUrl() + c.path));
        r.runUntilDone(loop);
        EXPECT_EQ(r.events, "fail;") << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
        EXPECT_EQ(r.body, "") << c.path;
        EXPECT_EQ(own.requests().size(), c.requests) << c.path;
    }
}

TEST_F(HttpConnectionTest, ACancelFromTheDelegatesDataCallEndsTheRequestThere)
{
    // A body curl hands over in several pieces; the delegate stops at the first.
    class Canceller : public Recorder
    {
    public:
        void connectionDidReceiveData(HttpConnection& c, const char*, size_t) override
        {
            ++pieces;
            // Cancels from inside the callback without resetting the connection, which stays owned
            // until the canceller is destroyed.
            c.cancel();
        }
        int pieces = 0;
    } canceller;
    server.setBody(std::string(256 * 1024, 'x'));
    ASSERT_TRUE(canceller.start(loop, server.baseUrl() + "/"));
    // Until the connection leaves the loop: at the cancel, or when the whole
    // body has come if the cancel did not end the request.
    const double end = RunLoop::now() + 5.0;
    // runUntilDone would wait out its whole limit here, since a cancelled connection is still
    // held; the loop's sources show the end instead.
    while (loop.hasSources() && RunLoop::now() < end)
        loop.runOnce(0.01);
    // A second piece delivered after the cancel would make this 2, and a late ending would add to
    // the events.
    EXPECT_EQ(canceller.pieces, 1);
    EXPECT_EQ(canceller.events, "response;");
    EXPECT_FALSE(loop.hasSources());
}

TEST_F(HttpConnectionTest, HostNamesAreLookedUpAndCancelSilencesTheConnection)
{
    server.setBody("named");
    ASSERT_TRUE(recorder.start(loop, "http://localhost:" + std::to_string(server.port()) + "/"));
    recorder.runUntilDone(loop);
    // localhost may resolve to ::1 first; the client tries every address.
    EXPECT_EQ(recorder.body, "named");

    server.setResponse("", LoopbackHttpServer::Mode::Hold);
    ASSERT_TRUE(recorder.start(loop, server.baseUrl() + "/"));
    // Drops the "response;finish;" of the first request, so that whatever is logged from here on
    // belongs to the cancelled one.
    recorder.events.clear();
    recorder.connection->cancel();
    // A few turns give a late callback the chance to show itself.
    for (int i = 0; i < 5; ++i)
        loop.runOnce(0.01);
    EXPECT_EQ(recorder.events, "");
    EXPECT_FALSE(loop.hasSources());
}

// `openssl s_server` answering https on a loopback port with a self-signed
// certificate made for the test (a fresh EC key, valid for a day).
class SelfSignedTlsServer
{
public:
    // Does not report failure directly: if the certificate, the port or the fork fails, m_pid
    // stays or becomes -1 and waitUntilListening returns false at once.
    explicit SelfSignedTlsServer(const testsupport::ScratchFolder& folder)
    {
        const std::string key = folder.file("key.pem"), certificate = folder.file("certificate.pem");
        const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                                 "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + certificate + " > /dev/null 2>&1";
        if (std::system(make.c_str()) != 0 || (m_port = freePort()) == 0)
            return;
        const std::string accept = "127.0.0.1:" + std::to_string(m_port);
        m_pid = fork();
        if (m_pid == 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                   certificate.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            // Reached when openssl could not be executed. _exit ends the child without running the
            // exit handlers it inherited from the test program.
            _exit(127);
        }
    }

    ~SelfSignedTlsServer()
    {
        // The check matters because kill with a pid of -1 would signal every process the user may
        // signal. Waiting afterwards reaps the child, so no zombie is left.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Whether it accepts connections within the limit.
    bool waitUntilListening(double limit) const
    {
        const double end = RunLoop::now() + limit;
        // The child needs time to start listening after the fork, so this tries a connection about
        // every 20 ms. Without a child the loop is not entered.
        while (m_pid > 0 && RunLoop::now() < end) {
            if (connects())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string url() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }

    // Binding to port 0 lets the system choose a free port, and getsockname then tells which;
    // before the bind there is no port to read. Returns 0 on failure, which the constructor takes
    // as no port.
    static int freePort()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        close(s);
        return bound ? ntohs(address.sin_port) : 0;
    }

    bool connects() const
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(m_port);
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(s);
        return ok;
    }

    int m_port = 0;
    // The child's process id in the parent; -1 means that no server was started.
    pid_t m_pid = -1;
};

// The handshake with a server nobody vouches for happens and its certificate
// is refused: an https request never trusts an unknown server.
TEST(HttpsConnection, AServerWithAnUntrustedCertificateIsRefused)
{
    if (std::system("openssl version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "openssl is not installed";
    // Declared before the server so that the folder with the key and certificate outlives the
    // process using them.
    const testsupport::ScratchFolder folder;
    const SelfSignedTlsServer server(folder);
    ASSERT_TRUE(server.waitUntilListening(20.0));
    RunLoop loop;
    Recorder recorder;
    ASSERT_TRUE(recorder.start(loop, server.url()));
    recorder.runUntilDone(loop, 20.0);
    EXPECT_EQ(recorder.events, "fail;");
    // "fail;" would also come from a time-out or a refused connection, so the error text has to
    // show that the certificate was the reason.
    EXPECT_NE(recorder.error.find("certificate"), std::string::npos) << recorder.error;
}

} // namespace
