// Logging the chat in and out against a real server, and how a connection
// ends.
#include "support/ChatServerTest.h"

#include "support/OrvixTestClock.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace chattest {
namespace {

using Events = std::vector<std::string>;

class ChatLoginTest : public ChatServerTest
{
};

TEST_F(ChatLoginTest, AUserLogsInLowerCasedUnderTheChatResource)
{
    LogInAlice();
    EXPECT_EQ(observer.events, Events{ "OnChatConnected" });
    EXPECT_EQ(chat->m_client->jid().full(), kAliceChat);
    EXPECT_TRUE(chat->IsLoggedIn());
}

TEST_F(ChatLoginTest, AWrongPasswordFailsAuthenticationAndLeavesTheChatInertUntilLogout)
{
    ASSERT_TRUE(chat->Login("alice", "password"));
    ASSERT_TRUE(Pump([&] { return !observer.events.empty(); }));
    EXPECT_EQ(observer.events, Events{ "OnChatDisconnect 16" });
    EXPECT_FALSE(chat->IsLoggedIn());
    ASSERT_NE(chat->m_client, nullptr);

    for (int poll = 0; poll < 20; ++poll)
        chat->Update();
    EXPECT_EQ(observer.events.size(), 1u);
    EXPECT_FALSE(chat->Login("alice", "PassWord")) << "the failed login is not logged out yet";

    chat->Logout();
    EXPECT_EQ(chat->m_client, nullptr);
    LogInAlice();
}

TEST_F(ChatLoginTest, AStoppedServerEndsTheConnectionWithItsStreamError)
{
    LogInAlice();
    server.Stop();
    ASSERT_TRUE(Pump([&] { return observer.events.size() > 1; }));
    EXPECT_EQ(observer.events.back(), "OnChatDisconnect 1");
    EXPECT_EQ(chat->m_client->streamError(), gloox::StreamErrorSystemShutdown);
}

TEST_F(ChatLoginTest, ALoginElsewhereLeavesTheConflictReadable)
{
    LogInAlice();
    const auto elsewhere = Connect("alice", "PassWord", "TavrixChat");
    ASSERT_TRUE(Pump([&] { return !chat->IsLoggedIn(); }, { elsewhere.get() }));
    EXPECT_EQ(observer.events, (Events{ "OnChatConnected", "OnChatDisconnect 1" }));
    EXPECT_EQ(chat->m_client->streamError(), gloox::StreamErrorConflict);
}

TEST_F(ChatLoginTest, ALoginWhileLoggedInIsRefusedAndKeepsTheConnection)
{
    LogInAlice();
    orvix::TavrixChatClient* client = chat->m_client;
    EXPECT_FALSE(chat->Login("bob", "bobpw"));
    EXPECT_EQ(chat->m_client, client);
    EXPECT_TRUE(chat->IsLoggedIn());
}

// Nanoseconds the calling thread has spent asleep, from an arbitrary start:
// the wall clock less its time on a processor and its time waiting for one,
// as the kernel counts them, so a loaded machine adds nothing to it.
std::optional<int64_t> ChatThreadAsleepNs()
{
    std::ifstream stat("/proc/thread-self/schedstat");
    int64_t running = 0, waiting = 0;
    if (!(stat >> running >> waiting))
        return std::nullopt;
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() - running - waiting;
}

// A poll that waits for data sleeps, however fast or loaded the machine.
// An idle poll's own time-out of 10 us sleeps a little with the timer's
// slack: a hundred of them sleep a few ms, far below the 100 ms of a hundred
// polls that wait 1 ms each.
TEST_F(ChatLoginTest, AnIdleUpdateNeverWaits)
{
    LogInAlice();
    const std::optional<int64_t> before = ChatThreadAsleepNs();
    ASSERT_TRUE(before) << "no /proc/thread-self/schedstat";
    for (int poll = 0; poll < 100; ++poll)
        chat->Update();
    EXPECT_LT(*ChatThreadAsleepNs() - *before, 100 * 1000000LL);
}

// On the clock's 64-bit count, also when the protocol's millisecond value
// wraps (every 65536 s) in between.
TEST_F(ChatLoginTest, AKeepAliveGoesOutOnlyAfterMoreThan180000Ms)
{
    for (const int64_t startSeconds : { 1000, 65536 - 100 }) {
        SCOPED_TRACE(startSeconds);
        testsupport::OrvixTestClock clock;
        clock.setMicroseconds(startSeconds * 1000000LL);
        LogInAlice();
        // Each step: how far the clock moves before the frame, and the count after it.
        for (const auto& step : { std::pair<int64_t, int>{ 180000, 0 }, { 1, 1 }, { 180000, 1 }, { 1, 2 } }) {
            clock.advance(step.first);
            chat->Update();
            EXPECT_EQ(chat->m_client->KeepAlivesSent(), step.second);
        }
        EXPECT_TRUE(chat->IsLoggedIn()) << "the server takes the keep-alives";
        chat->Logout();
        observer.events.clear();
    }
}

} // namespace
} // namespace chattest
