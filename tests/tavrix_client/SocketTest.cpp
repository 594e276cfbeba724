/*
 * Drives real non-blocking exchanges between CIPhoneSocket and an HTTP server on the loopback
 * interface, and checks where each one ends. A test sets the server's script, calls Start, then
 * polls Run through runUntil or finish until the state settles. Body, progress and request text
 * pass through one recording observer, while time limits are tested by moving a test clock instead
 * of waiting. The tests also look at the descriptor, which has to be -1 again once an exchange is
 * done, failed or cancelled.
 */
#include "online/CIPhoneSocket.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingSocketObserver.h"
#include "support/SocketPump.h"
#include "support/TavrixTestClock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::LoopbackHttpServer;

// Runs the socket once per millisecond until the condition holds (at most 5 s).
bool runUntil(TavrixSocket& socket, const std::function<bool()>& done)
{
    // PumpWhile takes the condition for going on, so the caller's stop condition is negated here.
    // False means that time ran out first.
    return testsupport::PumpWhile([&] { return !done(); }, [&] { socket.Run(); });
}

// Done, error and cancelled all count as no longer in progress, so true does not mean success.
// Callers check GetState afterwards.
bool finish(TavrixSocket& socket)
{
    return runUntil(socket, [&] { return !socket.IsInProgress(); });
}

class SocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The look-up tests count cached hosts from zero, so each test runs inside its own Startup
        // and Clearup pair. Sockets are locals of the test body and are therefore destroyed before
        // TearDown.
        CIPhoneSocket::Startup();
        ASSERT_TRUE(server.isListening());
    }
    void TearDown() override { CIPhoneSocket::Clearup(); }

    std::unique_ptr<CIPhoneSocket> socketTo(const char* host, int port)
    {
        // The sockets of a test share this one observer, so what it holds comes from the latest
        // exchange that reported to it.
        return std::make_unique<CIPhoneSocket>(host, port, &record);
    }

    testsupport::TavrixTestClock clock;
    LoopbackHttpServer server;
    // The request bytes are fixed here and do not depend on the host and port given to the socket,
    // which decide just where it connects.
    testsupport::RecordingSocketObserver record{ "GET http://127.0.0.1/x.php?b=A HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" };
};

TEST_F(SocketTest, DeliversBodiesOfEveryShape)
{
    struct Case
    {
        const char* name;
        LoopbackHttpServer::Script script;
        std::string body;
        int progress; // the raw body bytes received (-1: none reported)
    };
    const Case cases[] = {
        { "length 0", LoopbackHttpServer::contentLength(""), "", 0 },
        { "length 5", LoopbackHttpServer::contentLength("hello"), "hello", 5 },
        { "chunked 5+6+0", LoopbackHttpServer::chunked({ "hello", " world" }), "hello world", 26 },
        { "no length, then close", LoopbackHttpServer::noLength("f|1|r|s|"), "f|1|r|s|", 8 },
        { "head split over writes", LoopbackHttpServer::splitHead("split", 30), "split", 5 },
        { "closed before the length", LoopbackHttpServer::earlyClose("0123456789", 4), "0123", 4 },
        { "more than its length",
          { { LoopbackHttpServer::Step::Write, "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nhello", 0 } },
          "hel",
          3 },
        { "length 0 and more",
          { { LoopbackHttpServer::Step::Write, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\njunk", 0 } },
          "",
          0 },
        { "closed inside the head",
          { { LoopbackHttpServer::Step::Write, "HTTP/1.1 200 OK\r\nContent-Le", 0 } },
          "",
          -1 },
    };
    for (const Case& c : cases) {
        server.setScript(c.script);
        // Without this reset, the case that ends inside the head would show the progress of the
        // case before it. The body is not reset, because a new exchange has to replace the old
        // one: "0123" is followed by "hel", not by both joined.
        record.progress = -1;
        auto socket = socketTo("127.0.0.1", server.port());
        socket->Start();
        ASSERT_TRUE(finish(*socket)) << c.name;
        EXPECT_EQ(socket->GetState(), TavrixSocket::kDone) << c.name;
        EXPECT_EQ(record.body, c.body) << c.name;
        EXPECT_EQ(record.progress, c.progress) << c.name;
        EXPECT_EQ(socket->GetSocket(), -1) << c.name;
    }
    // The server must have received the observer's request byte for byte.
    EXPECT_EQ(server.requests().back(), record.request);
}

TEST_F(SocketTest, CompletesAsSoonAsTheLengthOrTheLastChunkIsInWithoutWaitingForTheClose)
{
    for (const LoopbackHttpServer::Script& script :
         { LoopbackHttpServer::stall("hello", 5),
           LoopbackHttpServer::Script(LoopbackHttpServer::chunked({ "abc" })) }) {
        LoopbackHttpServer::Script held = script;
        // After the complete answer the server keeps the connection open, so finish can succeed
        // only if the socket recognises the end by itself, from the length or from the last chunk.
        held.push_back({ LoopbackHttpServer::Step::Hold, "", 0 });
        server.setScript(held);
        auto socket = socketTo("127.0.0.1", server.port());
        socket->Start();
        ASSERT_TRUE(finish(*socket));
        EXPECT_EQ(socket->GetState(), TavrixSocket::kDone);
    }
    // This is the body of the second script, since both exchanges write to the same observer.
    EXPECT_EQ(record.body, "abc");
}

TEST_F(SocketTest, RefusedPortEndsInError)
{
    // The zeroed address leaves the port at 0, which makes the system pick a free one. getsockname
    // reads that port back, and closing the probe leaves it without a listener, so the connect is
    // refused.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe); // nobody listens there now

    // sin_port is in network byte order, while the socket takes the port in host order.
    auto socket = socketTo("127.0.0.1", ntohs(address.sin_port));
    socket->Start();
    ASSERT_TRUE(finish(*socket));
    EXPECT_EQ(socket->GetState(), TavrixSocket::kError);
    EXPECT_TRUE(socket->IsErrorOccurred());
    EXPECT_EQ(socket->GetSocket(), -1);
}

// A socket whose connection never becomes writable: a connect left unanswered.
class UnansweredConnect : public CIPhoneSocket
{
public:
    using CIPhoneSocket::CIPhoneSocket;
    // Returning 0 for the write check means "not ready yet", so the connect looks pending for good
    // even though the loopback server accepts at once. Other checks go to the real Select.
    int Select(XSocketSelectFlag flag) override { return flag == XSOCKET_WRITE ? 0 : CIPhoneSocket::Select(flag); }
};

TEST_F(SocketTest, StalledConnectFailsAfter30Seconds)
{
    UnansweredConnect socket("127.0.0.1", server.port(), &record);
    socket.Start();
    ASSERT_TRUE(runUntil(socket, [&] { return socket.GetConnectState() == TavrixSocket::kConnectInProgress; }));
    // Further polls with the clock standing still must not bring the failure nearer: the limit
    // depends on time, not on the number of runs.
    for (int frame = 0; frame < 5; ++frame)
        socket.Run();
    ASSERT_EQ(socket.GetState(), TavrixSocket::kConnecting);
    // The limit itself still counts as waiting: at 30000 ms the socket is connecting, at 30001 ms
    // it fails and gives up its descriptor.
    clock.advance(30000);
    socket.Run();
    EXPECT_EQ(socket.GetState(), TavrixSocket::kConnecting);
    clock.advance(1);
    socket.Run();
    EXPECT_EQ(socket.GetState(), TavrixSocket::kError);
    EXPECT_EQ(socket.GetSocket(), -1);
}

TEST_F(SocketTest, CancelStopsOnlyAnExchangeInProgress)
{
    server.setResponse("", LoopbackHttpServer::Mode::Hold);
    auto socket = socketTo("127.0.0.1", server.port());
    socket->Start();
    // Waiting for kSending makes sure that a descriptor is open, so the -1 after Cancel shows that
    // it was really given up.
    ASSERT_TRUE(runUntil(*socket, [&] { return socket->GetState() == TavrixSocket::kSending; }));
    const int descriptor = socket->GetSocket();
    ASSERT_GE(descriptor, 0);
    socket->Cancel();
    EXPECT_EQ(socket->GetState(), TavrixSocket::kCancelled);
    EXPECT_EQ(socket->GetSocket(), -1);
    EXPECT_FALSE(socket->IsInProgress());
    // A late Run, as a frame loop may make, must not revive the cancelled exchange.
    socket->Run();
    EXPECT_EQ(socket->GetState(), TavrixSocket::kCancelled);

    // The same object can be started again after a cancel. Once it has finished, Cancel must leave
    // kDone alone, and below it leaves kError alone too, so the outcome stays readable.
    server.setScript(LoopbackHttpServer::contentLength("x"));
    socket->Start();
    ASSERT_TRUE(finish(*socket));
    socket->Cancel();
    EXPECT_EQ(socket->GetState(), TavrixSocket::kDone);

    // A null host is accepted by the constructor and by Start; the error shows after the first
    // Run.
    auto failed = socketTo(nullptr, server.port());
    failed->Start();
    failed->Run();
    ASSERT_EQ(failed->GetState(), TavrixSocket::kError);
    failed->Cancel();
    EXPECT_EQ(failed->GetState(), TavrixSocket::kError);
}

TEST_F(SocketTest, ACachedHostConnectsInTheFirstRunAndANewOneWaitsForItsLookUp)
{
    auto first = socketTo("localhost", server.port());
    first->Start();
    // With an empty cache one Run can only begin the look-up, so the state stays kResolving and
    // the connect follows in a later Run.
    first->Run();
    EXPECT_EQ(first->GetState(), TavrixSocket::kResolving);
    ASSERT_TRUE(finish(*first));
    EXPECT_EQ(first->GetState(), TavrixSocket::kDone);
    ASSERT_EQ(CIPhoneSocket::GetCachedHostCount(), 1);
    EXPECT_EQ(CIPhoneSocket::GetCachedHost(0).name, "localhost");

    auto second = socketTo("localhost", server.port());
    second->Start();
    // The name is cached by now, so the same single Run gets past resolving and on to the connect.
    second->Run();
    EXPECT_EQ(second->GetState(), TavrixSocket::kConnecting);
}

TEST_F(SocketTest, ANewSendClosesTheConnectionItAbandons)
{
    server.setResponse("", LoopbackHttpServer::Mode::Hold);
    auto socket = socketTo("127.0.0.1", server.port());
    socket->Start();
    ASSERT_TRUE(runUntil(*socket, [&] { return socket->GetState() == TavrixSocket::kReceiving; }));
    // The number is kept because the socket forgets it on the next Start, and the check below
    // needs it.
    const int descriptor = socket->GetSocket();
    socket->Start();
    // Start closes the old connection but opens no new one yet; that is left to Run.
    EXPECT_EQ(socket->GetSocket(), -1);
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1); // closed, not leaked
}

TEST_F(SocketTest, ANameNeverResolvedFailsAfter10Seconds)
{
    // A DNS name may have at most 253 characters, so this one cannot resolve on any network.
    const std::string tooLong(1025, 'a');
    auto socket = socketTo(tooLong.c_str(), server.port());
    socket->Start();
    clock.advance(9999);
    socket->Run();
    EXPECT_EQ(socket->GetState(), TavrixSocket::kResolving);
    // Here the limit itself already fails: 9999 ms is still resolving, 10000 ms is an error. The
    // connect limit differs, as it lets its exact value pass.
    clock.advance(1);
    socket->Run();
    EXPECT_EQ(socket->GetState(), TavrixSocket::kError);
    // A failed look-up must not take a place in the cache.
    EXPECT_EQ(CIPhoneSocket::GetCachedHostCount(), 0);
}

} // namespace
