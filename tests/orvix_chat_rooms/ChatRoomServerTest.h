#pragma once
// Chat rooms against a Prosody server of the test's own: alice is the chat
// (the recording observer hears both its observers), bob an XmppPeer; the
// rooms are "lobby" (alice's) and "park" (bob's).

#include "Online/TavrixChatRoom.h"
#include "support/ChatServerTest.h"
#include "support/OrvixTraceRecorder.h"

#include <memory>
#include <string>

namespace chattest {

constexpr char kLobby[] = "lobby@conference.test.localhost";
constexpr char kPark[] = "park@conference.test.localhost";

class ChatRoomServerTest : public ChatServerTest
{
protected:
    void SetUp() override
    {
        ChatServerTest::SetUp();
        if (chat)
            chat->m_roomObserver = &observer;
    }

    size_t Count(const std::string& event) const
    {
        return static_cast<size_t>(std::count(observer.events.begin(), observer.events.end(), event));
    }

    // Alice's room "lobby", joined and out of its instant-room lock.
    std::unique_ptr<orvix::TavrixChatRoom> CreateLobby()
    {
        std::unique_ptr<orvix::TavrixChatRoom> room(chat->CreateChatRoom("Lobby", "Alice"));
        EXPECT_NE(room, nullptr);
        EXPECT_TRUE(Pump([&] { return Saw(std::string("OnChatRoomConfigResult ") + kLobby + " true"); }))
            << ::testing::PrintToString(observer.events) << server.log();
        return room;
    }

    // Bob, joined to the room as alice's chat sees it.
    std::unique_ptr<testsupport::XmppPeer> JoinBob(const char* room)
    {
        auto bob = Connect("bob", "bobpw", "one");
        bob->JoinRoom(room, "bob");
        EXPECT_TRUE(Pump([&] { return Saw(std::string("OnChatRoomPresence ") + room + " bob 1"); }, { bob.get() }))
            << ::testing::PrintToString(observer.events);
        return bob;
    }

    // Bob in his own room "park", out of its instant-room lock.
    std::unique_ptr<testsupport::XmppPeer> BobInPark()
    {
        auto bob = Connect("bob", "bobpw", "one");
        bob->JoinRoom(kPark, "bob");
        EXPECT_TRUE(Pump([&] { return bob->Received("room-config park 1"); }, { bob.get() })) << server.log();
        return bob;
    }

    // Alice's stanzas sent so far.
    long Sent() const { return chat->m_client ? chat->m_client->getStatistics().totalStanzasSent : 0; }

    testsupport::OrvixTraceRecorder traces;
};

} // namespace chattest
