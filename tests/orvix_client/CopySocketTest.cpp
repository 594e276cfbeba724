// The socket layer of both copies against a scripted server.
#include "support/ClientCopies.h"

#include "support/HeldResolver.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingSocketObserver.h"

#include <cstring>
#include <string>
#include <vector>

namespace orvixtest {
namespace {

using testsupport::LoopbackHttpServer;

// A socket whose peer takes at most 7 bytes per send.
template <class Socket>
class SlowPeerSocket : public Socket
{
public:
    using Socket::Socket;
    int Send(const char* bytes, int count) override
    {
        ++sends;
        return Socket::Send(bytes, count < 7 ? count : 7);
    }
    int sends = 0;
};

// The host cache's trace lines ("GetHostByName() ...") of the copy under test.
std::vector<std::string>& HostTraces()
{
    static std::vector<std::string> lines;
    return lines;
}

void RecordHostTrace(const char* line)
{
    if (std::strncmp(line, "GetHostByName()", 15) == 0)
        HostTraces().push_back(line);
}

template <class Copy>
class CopySocketTest : public ::testing::Test
{
protected:
    // Both copies' caches, which a case counts together: an earlier case of
    // the program may have filled either.
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        ClearBothHostCaches();
        HostTraces().clear();
        Copy::TraceTo(RecordHostTrace);
    }
    void TearDown() override
    {
        Copy::TraceTo(nullptr);
        ClearBothHostCaches();
    }
    static void ClearBothHostCaches()
    {
        GameCopy::ClearHostCache();
        OverlayCopy::ClearHostCache();
    }

    bool finish(TavrixSocket& socket)
    {
        return PumpWhile([&] { return socket.IsInProgress(); }, [&] { socket.Run(); });
    }

    typename Copy::Clock clock;
    LoopbackHttpServer server;
    testsupport::RecordingSocketObserver record;
};
TYPED_TEST_SUITE(CopySocketTest, BothCopies, CopyNames);

TYPED_TEST(CopySocketTest, ASlowPeerStillGetsTheWholeRequest)
{
    this->record.request = "POST http://127.0.0.1/pn/pentaro.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           "Content-type: application/x-www-form-urlencoded\r\nContent-length: 600\r\n\r\n" +
        std::string(600, 'b');
    this->server.setBody("f|71|r|s|");
    SlowPeerSocket<typename TypeParam::Socket> socket("127.0.0.1", this->server.port(), &this->record);
    socket.Start();
    ASSERT_TRUE(this->finish(socket));
    EXPECT_EQ(socket.GetState(), TavrixSocket::kDone);
    EXPECT_GT(socket.sends, 100);
    EXPECT_EQ(this->server.requests(), std::vector<std::string>{ this->record.request });
    EXPECT_EQ(this->record.body, "f|71|r|s|");
}

TYPED_TEST(CopySocketTest, TheCopiesKeepTheirOwnHostCaches)
{
    this->server.setBody("x");
    this->record.request = "GET http://127.0.0.1/ HTTP/1.1\r\n\r\n";
    typename TypeParam::Socket socket("127.0.0.1", this->server.port(), &this->record);
    socket.Start();
    ASSERT_TRUE(this->finish(socket));
    EXPECT_EQ(TypeParam::CachedHosts(), 1);
    EXPECT_EQ(GameCopy::CachedHosts() + OverlayCopy::CachedHosts(), 1);
}

// A look-up still running when its copy's layer is cleared up (the overlay
// closed, the request dropped) still answers its socket, but leaves the
// cache of the next start empty.
TYPED_TEST(CopySocketTest, ALookUpEndingAfterClearupFillsNoCache)
{
    testsupport::HeldResolver resolver;
    typename TypeParam::Socket socket("localhost", this->server.port(), &this->record);
    socket.Start();
    socket.Run();
    ASSERT_TRUE(resolver.waitEntered(1));
    TypeParam::ClearHostCache();
    resolver.release();
    ASSERT_TRUE(PumpWhile([&] { return socket.GetState() == TavrixSocket::kResolving; }, [&] { socket.Run(); }));
    EXPECT_EQ(socket.GetState(), TavrixSocket::kConnecting);
    EXPECT_EQ(GameCopy::CachedHosts() + OverlayCopy::CachedHosts(), 0);
    EXPECT_EQ(HostTraces(), std::vector<std::string>{});
}

// The first four names are traced as the cache takes them, then as each
// socket finds its own there; a fifth is resolved but neither kept nor
// traced, and a kept name is found again.
TYPED_TEST(CopySocketTest, TheCacheTracesEachNameItKeeps)
{
    for (const char* name : { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.2" }) {
        typename TypeParam::Socket socket(name, this->server.port(), &this->record);
        socket.Start();
        ASSERT_TRUE(PumpWhile([&] { return socket.GetState() == TavrixSocket::kResolving; }, [&] { socket.Run(); }))
            << name;
    }
    EXPECT_EQ(HostTraces(),
              (std::vector<std::string>{ "GetHostByName() - Add 127.0.0.2 \n", "GetHostByName() Existed 127.0.0.2 \n",
                                         "GetHostByName() - Add 127.0.0.3 \n", "GetHostByName() Existed 127.0.0.3 \n",
                                         "GetHostByName() - Add 127.0.0.4 \n", "GetHostByName() Existed 127.0.0.4 \n",
                                         "GetHostByName() - Add 127.0.0.5 \n", "GetHostByName() Existed 127.0.0.5 \n",
                                         "GetHostByName() Existed 127.0.0.2 \n" }));
}

TYPED_TEST(CopySocketTest, AnErrorClosesTheConnection)
{
    this->server.setScript(LoopbackHttpServer::earlyClose("0123456789", 4));
    this->record.request = "GET http://127.0.0.1/ HTTP/1.1\r\n\r\n";
    typename TypeParam::Socket socket("127.0.0.1", this->server.port(), &this->record);
    socket.Start();
    ASSERT_TRUE(this->finish(socket));
    EXPECT_EQ(socket.GetState(), TypeParam::kOverlay ? TavrixSocket::kError : TavrixSocket::kDone);
    EXPECT_EQ(socket.GetSocket(), -1);
    EXPECT_EQ(this->record.deliveries, TypeParam::kOverlay ? 0 : 1);
}

} // namespace
} // namespace orvixtest
