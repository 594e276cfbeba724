/*
 * Drives real sockets through their host look-ups and checks the cache of resolved names, which
 * CIPhoneSocket keeps in static state shared by its instances. The fixture calls Startup before a
 * test's first socket and Clearup after its last. A look-up advances only while its socket is run,
 * so the tests either pump a socket with resolve() or, when the sockets are gone, poll the cache
 * with waitForCacheCount().
 */
#include "online/CIPhoneSocket.h"
#include "online/TavrixSocketObserver.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class NullRequest : public TavrixSocketObserver
{
public:
    const char* GetRequestData() override { return "GET / HTTP/1.1\r\n\r\n"; }
    // Must match the text above: 14 characters of request line and two line ends of two characters
    // make 18.
    int GetRequestLength() override { return 18; }
    void SetResponseData(const char*, int) override { }
    void SetResponseLen(int) override { }
};

bool waitForCacheCount(int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (CIPhoneSocket::GetCachedHostCount() < count) {
        // Gives up after five seconds, so a look-up that never finishes fails the test instead of
        // hanging it.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the socket until it has left the look-up state (at most 5 s).
bool resolve(TavrixSocket& socket)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (socket.GetState() == TavrixSocket::kResolving) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        socket.Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class HostLookupTest : public ::testing::Test
{
protected:
    void SetUp() override { CIPhoneSocket::Startup(); }
    void TearDown() override { CIPhoneSocket::Clearup(); }

    NullRequest request;
};

TEST_F(HostLookupTest, ManySocketsResolvingAtOnceFillTheCacheOnce)
{
    const char* names[] = { "127.0.0.1", "127.0.0.2", "localhost", "127.0.0.3" };
    std::vector<std::unique_ptr<CIPhoneSocket>> sockets;
    for (int i = 0; i < 32; ++i) {
        // Gives each of the four names to eight sockets, so several look-ups of one name overlap.
        sockets.push_back(std::make_unique<CIPhoneSocket>(names[i % 4], 9, &request));
        sockets.back()->Start();
        sockets.back()->Run();
    }
    for (auto& socket : sockets)
        ASSERT_TRUE(resolve(*socket));
    ASSERT_EQ(CIPhoneSocket::GetCachedHostCount(), 4);
    std::vector<std::string> cached;
    for (int i = 0; i < 4; ++i)
        cached.push_back(CIPhoneSocket::GetCachedHost(i).name);
    // A count of exactly 1 catches a name cached twice as well as one that was never cached.
    for (const char* name : names)
        EXPECT_EQ(std::count(cached.begin(), cached.end(), name), 1) << name;
}

TEST_F(HostLookupTest, SocketsDeletedDuringTheirLookUpLeaveTheThreadsHarmless)
{
    // Each socket dies at the end of its round, after a single Run. Odd rounds use one name and
    // even rounds the other, so the cache should reach two entries with no socket left to pump.
    for (int i = 0; i < 16; ++i) {
        auto socket = std::make_unique<CIPhoneSocket>(i % 2 ? "localhost" : "127.0.0.1", 9, &request);
        socket->Start();
        socket->Run();
        if (i % 3 == 0)
            socket->Start(); // a new exchange drops the running look-up too
    }
    EXPECT_TRUE(waitForCacheCount(2));
}

TEST_F(HostLookupTest, AFifthHostIsResolvedButNotCached)
{
    testsupport::LoopbackHttpServer server;
    server.setBody("ok");
    for (const char* name : { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" }) {
        CIPhoneSocket socket(name, 9, &request);
        socket.Start();
        ASSERT_TRUE(resolve(socket)) << name;
    }
    ASSERT_EQ(CIPhoneSocket::GetCachedHostCount(), 4);

    // Uses the port of a listening server, so a refused connection cannot be mistaken for a failed
    // look-up.
    CIPhoneSocket fifth("localhost", server.port(), &request);
    fifth.Start();
    ASSERT_TRUE(resolve(fifth));
    EXPECT_NE(fifth.GetState(), TavrixSocket::kError);
    EXPECT_EQ(CIPhoneSocket::GetCachedHostCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(CIPhoneSocket::GetCachedHost(i).name, "localhost");
}

} // namespace
