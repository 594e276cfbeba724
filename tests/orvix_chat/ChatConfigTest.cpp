// The chat's servers from "oconf.bar", its setters and the logins it refuses
// before anything is made.
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"
#include "support/OrvixTraceRecorder.h"
#include "support/RecordingOrvixObserver.h"
#include "support/ScratchFolder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chattest {
namespace {

// Points a TavrixChat at a scratch bundle and checks the servers it reads there, what its setters
// keep and which logins it turns down. "oconf.bar" is written, or left out, before the chat is
// made, and refusals are read back from the recorded traces. Logins that get as far as connecting
// dial a closed loopback port, so they end at once. The port override belongs to the client class,
// not to one chat, so each test that sets it puts it back to 0. Text() keeps null distinct from an
// empty string in comparisons.
std::string Text(const char* value)
{
    return value ? value : "(null)";
}

class ChatConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { orvix::OVQSetResourcePath(bundle.path().c_str()); }
    // Members are destroyed after TearDown, so the path is withdrawn while the bundle still
    // exists.
    void TearDown() override { orvix::OVQSetResourcePath(nullptr); }

    testsupport::ScratchFolder bundle;
    testsupport::OrvixTraceRecorder traces;
};

TEST_F(ChatConfigTest, TheServersComeFromTheBundleConfiguration)
{
    struct Case
    {
        const char* file;
        const char* server;
        const char* domain;
        const char* conferenceDomain;
    };
    // Spaces before a value are dropped, those after it stay, and a port remains part of the
    // server's text. The last of repeated keys wins, but keys must match exactly: neither
    // "ChatDomian " nor "chatdomian" replaces the empty value before it. With CRLF endings the
    // carriage return is not kept, and the setting after the blank line is not picked up.
    const Case cases[] = {
        { "GGI: 1\nChatServer: chat.example\nChatDomian: players.example\nChatRoomDomian: rooms.example\n",
          "chat.example", "players.example", "rooms.example" },
        { "ChatServer: \nChatDomian: players.example\n", "(null)", "players.example", "(null)" },
        { "ChatServer:   chat.example:5222  \n", "chat.example:5222  ", "(null)", "(null)" },
        { "ChatDomian: players.example\r\n\r\nChatRoomDomian: rooms.example\r\n", "(null)", "players.example",
          "(null)" },
        { "ChatDomian: first.example\nChatDomian: second.example\n", "(null)", "second.example", "(null)" },
        { "ChatDomian:\nChatDomian : spaced.example\nchatdomian: lower.example\n", "(null)", "", "(null)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        bundle.write("oconf.bar", c.file);
        orvix::TavrixChat chat;
        EXPECT_EQ(chat.LoadConfig(), 1);
        EXPECT_EQ(Text(chat.GetServer()), c.server);
        EXPECT_EQ(Text(chat.GetDomain()), c.domain);
        EXPECT_EQ(Text(chat.GetConferenceDomain()), c.conferenceDomain);
    }
}

TEST_F(ChatConfigTest, AMissingFileIsTracedAndLeavesNoServers)
{
    orvix::TavrixChat chat;
    EXPECT_EQ(chat.LoadConfig(), 0);
    EXPECT_EQ(chat.GetServer(), nullptr);
    EXPECT_EQ(chat.GetDomain(), nullptr);
    EXPECT_EQ(chat.GetConferenceDomain(), nullptr);
    // Making the chat and calling LoadConfig() once leave two equal lines, each with a space
    // before its newline.
    const std::string expected = "[TavrixChat] load config - " + bundle.file("oconf.bar") + " not found \n";
    EXPECT_EQ(traces.lines(), (std::vector<std::string>{ expected, expected }));
}

TEST_F(ChatConfigTest, TheServerIsNoneWhenEmptyWhileDomainsKeepWhatTheyAreGiven)
{
    orvix::TavrixChat chat;
    EXPECT_EQ(chat.SetServer("host.example"), 1);
    EXPECT_EQ(Text(chat.GetServer()), "host.example");
    EXPECT_EQ(chat.SetServer(""), 1);
    EXPECT_EQ(chat.GetServer(), nullptr);
    chat.SetServer("host.example");
    EXPECT_EQ(chat.SetServer(nullptr), 1);
    EXPECT_EQ(chat.GetServer(), nullptr);

    EXPECT_EQ(chat.SetDomain(""), 1);
    EXPECT_EQ(Text(chat.GetDomain()), "");
    EXPECT_EQ(chat.SetConferenceDomain("rooms.example"), 1);
    EXPECT_EQ(Text(chat.GetConferenceDomain()), "rooms.example");
    chat.SetDomain(nullptr);
    EXPECT_EQ(chat.GetDomain(), nullptr);
}

TEST_F(ChatConfigTest, ToLowerLowersOnlyAsciiCapitalsAndIgnoresNull)
{
    // '@' comes just before 'A' in ASCII and so tests the lower bound of the range. The returned
    // value is compared as a pointer: it is the source, not the lowered buffer.
    const char* source = "AbC-Zz09@Ü";
    char lowered[32] = "unchanged";
    EXPECT_EQ(orvix::TavrixChat::ToLower(source, lowered), source);
    EXPECT_STREQ(lowered, "abc-zz09@Ü");
    std::string before = lowered;
    orvix::TavrixChat::ToLower(nullptr, lowered);
    EXPECT_EQ(lowered, before);
    EXPECT_EQ(orvix::TavrixChat::ToLower(source, nullptr), source);
}

// Nothing is created for a login that cannot be made, and the trace says why.
TEST_F(ChatConfigTest, LoginsThatCannotBeMadeAreRefused)
{
    // A login JID is the user, "@", the domain and "/TavrixChat": 63 + 1 + 53 + 11 = 128, the
    // first length refused. Both strings must outlive the table, which holds only pointers into
    // them.
    const std::string longDomain(53, 'd');
    const std::string longUser(64, 'u');
    struct Case
    {
        const char* domain;
        const char* user;
        const char* password;
        const char* reason;
    };
    // Each row has a single fault. Starting one character into longUser leaves 63, which passes
    // the user name check and so reaches the JID check.
    const Case cases[] = {
        { nullptr, "alice", "pw", "no chat domain" },
        { "", "alice", "pw", "no chat domain" },
        { "test.localhost", "", "pw", "no user name" },
        { "test.localhost", nullptr, "pw", "no user name" },
        { "test.localhost", longUser.c_str(), "pw", "a user name of 64 characters or more" },
        { longDomain.c_str(), longUser.c_str() + 1, "pw", "a login JID of 128 characters or more" },
        { "test.localhost", "alice", nullptr, "no password" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        orvix::TavrixChat chat;
        chat.SetDomain(c.domain);
        EXPECT_FALSE(chat.Login(c.user, c.password));
        EXPECT_EQ(chat.m_client, nullptr);
        EXPECT_FALSE(chat.IsLoggedIn());
        EXPECT_EQ(traces.lines().back(), std::string("[TavrixChat] login refused: ") + c.reason + "\n");
        chat.Update();
    }
}

// A port of 127.0.0.1 that nothing listens on.
int ClosedLoopbackPort()
{
    // The zero port in the address lets the system pick a free one, which getsockname reads back.
    // listen() is never called and the socket is closed, so a connection there is refused.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    close(listener);
    return ntohs(address.sin_port);
}

// A user of 63 characters and a login JID of 127 are the longest taken. The
// library's answer to the connection attempt is Login's: a refused
// connection ends at once.
TEST_F(ChatConfigTest, TheLongestLoginStartsAndARefusedConnectionIsPassedOn)
{
    // Declared before the chat, which holds a plain pointer to it, so it is destroyed after the
    // chat.
    testsupport::RecordingOrvixObserver observer;
    orvix::TavrixChat chat;
    chat.m_observer = &observer;
    const std::string domain(52, 'd');
    chat.SetDomain(domain.c_str());
    chat.SetServer("127.0.0.1");
    orvix::TavrixChatClient::SetPortOverride(ClosedLoopbackPort());
    EXPECT_FALSE(chat.Login(std::string(63, 'U').c_str(), "pw"));
    // Reset before the ASSERT below, which can leave the test early.
    orvix::TavrixChatClient::SetPortOverride(0);
    ASSERT_NE(chat.m_client, nullptr);
    EXPECT_EQ(chat.m_client->jid().full(), std::string(63, 'u') + "@" + domain + "/TavrixChat");
    // 9 is the number of a refused connection. Login has returned false, yet the client stays
    // until Logout().
    EXPECT_EQ(observer.events, std::vector<std::string>{ "OnChatDisconnect 9" });
    EXPECT_FALSE(chat.IsLoggedIn());
    chat.Logout();
    EXPECT_EQ(chat.m_client, nullptr);
}

TEST_F(ChatConfigTest, TheClientDialsTheStandardPortWithoutTlsOrCompression)
{
    orvix::TavrixChat chat;
    // 0 means no override, and the client then uses 5222, the usual XMPP client port.
    for (const int port : { 0, 15222 }) {
        orvix::TavrixChatClient::SetPortOverride(port);
        const orvix::TavrixChatClient client(chat, gloox::JID("alice@test.localhost/TavrixChat"), "pw");
        EXPECT_EQ(client.port(), port ? port : 5222);
        EXPECT_EQ(client.tls(), gloox::TLSDisabled);
        EXPECT_FALSE(client.compression());
    }
    orvix::TavrixChatClient::SetPortOverride(0);
}

TEST_F(ChatConfigTest, AcceptingABuddyNeedsAJidAndAClient)
{
    orvix::TavrixChat chat;
    EXPECT_EQ(chat.AcceptBuddyRequest("bob@test.localhost", "Bob", "Skaters"), 0);
    chat.SetDomain("test.localhost");
    chat.SetServer("127.0.0.1");
    orvix::TavrixChatClient::SetPortOverride(ClosedLoopbackPort());
    // The refused login leaves a client behind, so the null JID is the only cause of the 0 below;
    // the first call had a JID but no client.
    chat.Login("alice", "pw");
    orvix::TavrixChatClient::SetPortOverride(0);
    EXPECT_EQ(chat.AcceptBuddyRequest(nullptr, "Bob", "Skaters"), 0);
}

} // namespace
} // namespace chattest
