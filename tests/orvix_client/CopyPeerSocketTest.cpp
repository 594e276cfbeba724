// The socket operations of both copies beside the service exchange, on
// 127.0.0.1: a listening socket and its client, datagrams and their
// senders, a bind past a taken port, and a connect by name.
#include "support/ClientCopies.h"

#include <memory>
#include <string>

namespace orvixtest {
namespace {

// Each test below is built once per copy, with that copy's socket, clock and host cache.
template <class Copy>
class CopyPeerSocketTest : public ::testing::Test
{
protected:
    using Socket = typename Copy::Socket;

    // The host cache outlives the sockets, so it is emptied on both sides of a test: no look-up is
    // answered from an earlier case, and none leaves an entry for a later one.
    void SetUp() override { Copy::ClearHostCache(); }
    void TearDown() override { Copy::ClearHostCache(); }

    // A socket of the copy that dials port when it connects by name.
    static std::unique_ptr<Socket> make(int port = 0) { return std::make_unique<Socket>(nullptr, port, nullptr); }
    // A socket of the given kind bound to a port of 127.0.0.1 the system picks.
    static std::unique_ptr<Socket> bound(bool stream, int* port)
    {
        // The checks are EXPECT because Google Test's ASSERT can't be used in a function that
        // returns a value. Port 0 lets the system choose, and Bind returns the port it got, or -1
        // on failure.
        auto socket = make();
        EXPECT_EQ(stream ? socket->CreateTcpSocket() : socket->CreateUdpSocket(), 1);
        *port = socket->Bind("127.0.0.1", 0);
        EXPECT_GT(*port, 0);
        return socket;
    }
    // The bytes the socket receives next, once they are there.
    static std::string receive(TavrixSocket& socket)
    {
        char buffer[64];
        // Starting at kWouldBlock makes the loop poll at least once. Any other result ends it,
        // including an error or a closed connection.
        int count = TavrixSocket::kWouldBlock;
        EXPECT_TRUE(PumpWhile([&] { return count == TavrixSocket::kWouldBlock; },
                              [&] { count = socket.Recv(buffer, sizeof buffer); }));
        // A zero or negative count becomes an empty string; converted to size_t unchecked, a
        // negative one would be a huge length.
        return std::string(buffer, count > 0 ? size_t(count) : 0);
    }

    // Time for the copy's time-outs moves when a test advances this clock, so the look-up limit is
    // reached without waiting.
    typename Copy::Clock clock;
};
TYPED_TEST_SUITE(CopyPeerSocketTest, BothCopies, CopyNames);

TYPED_TEST(CopyPeerSocketTest, AListeningSocketAcceptsAClientAndBothTalk)
{
    int port = 0;
    auto server = this->bound(true, &port);
    EXPECT_EQ(server->GetSocketType(), TavrixSocket::kStream);
    ASSERT_EQ(server->Listen(4), 0);
    // Accept doesn't block: with no client waiting it returns a null pointer, which lets the loop
    // below poll it.
    EXPECT_FALSE(server->Accept()) << "nobody waits yet";
    EXPECT_FALSE(server->IsReadyForRW());

    auto client = this->make();
    ASSERT_EQ(client->CreateTcpSocket(), 1);
    int connected = 0;
    std::unique_ptr<TavrixSocket> accepted;
    // Neither side blocks, so one loop drives both until the client is connected and the server
    // has its socket.
    ASSERT_TRUE(PumpWhile([&] { return connected != 1 || !accepted; },
                          [&] {
                              // Each side stops being polled once it is done. Another Accept with
                              // nobody waiting would return null and overwrite the accepted
                              // socket, closing it.
                              if (connected != 1)
                                  connected = client->ConnectTo("127.0.0.1", port);
                              if (!accepted)
                                  accepted = server->Accept();
                          }));
    EXPECT_TRUE(server->IsReadyForRW()) << "the last poll found the client";
    EXPECT_EQ(accepted->GetSocketType(), TavrixSocket::kStream);
    EXPECT_EQ(accepted->GetAcceptIP(), "127.0.0.1");
    // The peer's port matches the client's own local port, which shows that the accepted
    // connection is this client's.
    EXPECT_EQ(accepted->GetAcceptPort(), client->GetSocketPort());

    ASSERT_EQ(client->Send("ping", 4), 4);
    EXPECT_EQ(this->receive(*accepted), "ping");
    ASSERT_EQ(accepted->Send("pong!", 5), 5);
    EXPECT_EQ(this->receive(*client), "pong!");
}

TYPED_TEST(CopyPeerSocketTest, ADatagramComesWithItsSendersAddressAndPortAndTheAnswerGoesBack)
{
    int a = 0, b = 0, c = 0;
    auto first = this->bound(false, &a);
    auto second = this->bound(false, &b);
    auto stranger = this->bound(false, &c);
    EXPECT_EQ(first->GetSocketType(), TavrixSocket::kDatagram);
    char buffer[16] = {};
    std::string from;
    int fromPort = 0;
    // Nothing has been sent yet, and an empty queue gives kWouldBlock rather than an error or a
    // count of 0.
    EXPECT_EQ(second->RecvFromUnkownIP(buffer, sizeof buffer, &from, &fromPort), TavrixSocket::kWouldBlock);
    EXPECT_EQ(first->SendTo("ping", 4, "localhost", b), -1) << "a name is no address";

    ASSERT_EQ(first->SendTo("ping", 4, "127.0.0.1", b), 4);
    int received = TavrixSocket::kWouldBlock;
    ASSERT_TRUE(PumpWhile([&] { return received == TavrixSocket::kWouldBlock; },
                          [&] { received = second->RecvFromUnkownIP(buffer, sizeof buffer, &from, &fromPort); }));
    EXPECT_EQ(std::string(buffer, 4), "ping");
    EXPECT_EQ(from, "127.0.0.1");
    // The sender's port is the one first was bound to, so address and port together are enough to
    // send the answer below.
    EXPECT_EQ(fromPort, a);

    // A stranger's datagram, there first, is dropped by a receive that
    // names the peer; the peer's answer is read.
    ASSERT_EQ(stranger->SendTo("junk", 4, "127.0.0.1", a), 4);
    // The junk must be queued before the peer answers. Otherwise "pong" could be read first and
    // the filter would go untested.
    ASSERT_TRUE(PumpWhile([&] { return first->Select(TavrixSocket::XSOCKET_READ) <= 0; }, [] {}));
    EXPECT_TRUE(first->IsReadyForRW());
    ASSERT_EQ(second->SendTo("pong", 4, from.c_str(), fromPort), 4);
    // The variable still holds 4 from the first datagram, which would end the loop before a single
    // receive.
    received = TavrixSocket::kWouldBlock;
    ASSERT_TRUE(PumpWhile([&] { return received == TavrixSocket::kWouldBlock; },
                          [&] { received = first->RecvFrom(buffer, sizeof buffer, "127.0.0.1", b); }));
    EXPECT_EQ(std::string(buffer, 4), "pong");
    // The queue is empty now: the stranger's datagram was used up, not kept for a later receive
    // from anyone.
    EXPECT_EQ(first->RecvFromUnkownIP(buffer, sizeof buffer, &from, &fromPort), TavrixSocket::kWouldBlock);
}

TYPED_TEST(CopyPeerSocketTest, BindMovesPastATakenPort)
{
    int taken = 0;
    auto holder = this->bound(true, &taken);
    // On Linux a listening socket keeps its port from a second bind even where address reuse is
    // set, so the port really is taken.
    ASSERT_EQ(holder->Listen(1), 0);
    auto next = this->make();
    ASSERT_EQ(next->CreateTcpSocket(), 1);
    // Bind tries higher ports until one is free: if 40000 is held, the result might be 40001.
    // Callers must use the returned port, not the one they asked for.
    const int port = next->Bind("127.0.0.1", static_cast<unsigned short>(taken));
    EXPECT_GT(port, taken);
    EXPECT_EQ(next->GetSocketPort(), port);
    EXPECT_EQ(this->make()->Bind("127.0.0.1", 0), -1) << "no socket to bind";
}

TYPED_TEST(CopyPeerSocketTest, AConnectByNameLooksUpConnectsAndFailsAsTheExchangeDoes)
{
    int port = 0;
    auto server = this->bound(true, &port);
    ASSERT_EQ(server->Listen(4), 0);
    // ConnectByName takes only a host, so the port has to be given when the socket is made.
    auto client = this->make(port);
    int connected = 0;
    // One call starts the look-up and later calls carry on through the connect, so it is repeated
    // until it returns 1.
    ASSERT_TRUE(PumpWhile([&] { return connected != 1; }, [&] { connected = client->ConnectByName("127.0.0.1"); }));
    EXPECT_EQ(client->GetConnectState(), TavrixSocket::kConnected);

    // Nobody listens on the port the server held.
    server.reset();
    auto refused = this->make(port);
    // ConnectByName returns 0 while it is still working and also after it has failed, so the loop
    // watches the state instead of the result.
    ASSERT_TRUE(PumpWhile([&] { return refused->GetState() != TavrixSocket::kError; },
                          [&] { refused->ConnectByName("127.0.0.1"); }));
    EXPECT_EQ(refused->GetConnectState(), TavrixSocket::kConnectFailed);

    // A name that is never resolved fails at the look-up's time-out.
    const std::string unknown(2000, 'n');
    auto waiting = this->make(port);
    // The first call starts the look-up and its time limit; the socket then stays in kResolving.
    EXPECT_EQ(waiting->ConnectByName(unknown.c_str()), 0);
    EXPECT_EQ(waiting->GetState(), TavrixSocket::kResolving);
    // One millisecond short of the limit the socket is still resolving. The next step makes the
    // elapsed time equal to kLookupTimeoutMs, and that already counts as timed out.
    this->clock.advance(TavrixSocket::kLookupTimeoutMs - 1);
    EXPECT_EQ(waiting->ConnectByName(unknown.c_str()), 0);
    EXPECT_EQ(waiting->GetState(), TavrixSocket::kResolving);
    this->clock.advance(1);
    EXPECT_EQ(waiting->ConnectByName(unknown.c_str()), 0);
    EXPECT_EQ(waiting->GetState(), TavrixSocket::kError);
    // A look-up that times out ends in the same connect state as a refused connection, so a caller
    // can't tell the two apart by it.
    EXPECT_EQ(waiting->GetConnectState(), TavrixSocket::kConnectFailed);
}

} // namespace
} // namespace orvixtest
