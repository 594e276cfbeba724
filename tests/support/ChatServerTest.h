#pragma once
// A chat client against a Prosody server of the test's own: the accounts
// alice ("PassWord") and bob ("bobpw") on test.localhost, an "oconf.bar"
// that points the chat at the server, and a recording observer. Tests pump
// the chat and their peers until what they expect holds, for at most 5 s.

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/CIPhoneSocket.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"
#include "support/RecordingOrvixObserver.h"
#include "support/ScratchFolder.h"
#include "support/SocketPump.h"
#include "support/XmppPeer.h"
#include "support/XmppTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace chattest {

constexpr char kAlice[] = "alice@test.localhost";
constexpr char kBob[] = "bob@test.localhost";
constexpr char kAliceChat[] = "alice@test.localhost/TavrixChat";
constexpr char kChatConfig[] =
    "ChatServer: 127.0.0.1\nChatDomian: test.localhost\nChatRoomDomian: conference.test.localhost\n";

class ChatServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Register("alice", "PassWord")) << server.error();
        ASSERT_TRUE(server.Register("bob", "bobpw")) << server.error();
        ASSERT_TRUE(server.Start()) << server.error();
        // As the overlay opens: a write on a connection the server closed
        // must not end the process.
        orvix::CIPhoneSocket::Startup();
        orvix::TavrixChatClient::SetPortOverride(server.port());
        bundle.write("oconf.bar", kChatConfig);
        orvix::OVQSetResourcePath(bundle.path().c_str());
        chat = std::make_unique<orvix::TavrixChat>();
        chat->m_observer = &observer;
    }

    void TearDown() override
    {
        chat.reset();
        orvix::TavrixChatClient::SetPortOverride(0);
        orvix::OVQSetResourcePath(nullptr);
        orvix::CIPhoneSocket::Clearup();
    }

    // Polls the chat (while it exists) and the peers until done holds.
    bool Pump(const std::function<bool()>& done, std::initializer_list<testsupport::XmppPeer*> peers = {})
    {
        return testsupport::PumpWhile([&] { return !done(); },
                                      [&] {
                                          if (chat)
                                              chat->Update();
                                          for (testsupport::XmppPeer* peer : peers)
                                              peer->Poll();
                                      });
    }

    bool Saw(const std::string& line) const
    {
        return std::find(observer.events.begin(), observer.events.end(), line) != observer.events.end();
    }

    // Logs "Alice" in and waits for the connection.
    void LogInAlice()
    {
        ASSERT_TRUE(chat->Login("Alice", "PassWord"));
        ASSERT_TRUE(Pump([&] { return Saw("OnChatConnected"); })) << ::testing::PrintToString(observer.events);
    }

    // A peer of the account, connected.
    std::unique_ptr<testsupport::XmppPeer> Connect(const std::string& user, const std::string& password,
                                                   const std::string& resource)
    {
        auto peer = std::make_unique<testsupport::XmppPeer>(user, password, resource, server.port());
        EXPECT_TRUE(Pump([&] { return peer->connected(); }, { peer.get() })) << server.log();
        return peer;
    }

    testsupport::XmppTestServer server;
    testsupport::ScratchFolder bundle;
    testsupport::RecordingOrvixObserver observer;
    std::unique_ptr<orvix::TavrixChat> chat;
};

} // namespace chattest
