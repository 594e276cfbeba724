// The test peer's room side, which the chat-room and overlay tests rely on:
// two peers meet in a room the first one creates.
#include "support/ChatServerTest.h"

namespace chattest {
namespace {

class XmppPeerTest : public ChatServerTest
{
};

TEST_F(XmppPeerTest, PeersCreateJoinInviteToAndTalkInARoom)
{
    const std::string lobby = std::string("lobby@") + testsupport::XmppTestServer::kRoomDomain;
    const auto alice = Connect("alice", "PassWord", "desk");
    const auto bob = Connect("bob", "bobpw", "one");
    alice->JoinRoom(lobby, "alice");
    ASSERT_TRUE(Pump([&] { return alice->InRoom(); }, { alice.get(), bob.get() })) << server.log();
    alice->Invite(kBob, "come in");
    ASSERT_TRUE(Pump([&] { return !bob->events.empty() && bob->events.back().rfind("invitation", 0) == 0; },
                     { alice.get(), bob.get() }));
    // The rooms are not anonymous: the room hands the invitation on from the inviter's JID.
    EXPECT_EQ(bob->events.back(), "invitation " + lobby + " alice@test.localhost/desk come in");

    bob->JoinRoom(lobby, "bob");
    ASSERT_TRUE(Pump([&] { return bob->InRoom(); }, { alice.get(), bob.get() }));
    alice->SayInRoom("hello room");
    ASSERT_TRUE(Pump([&] { return bob->Received("room-message lobby alice hello room"); }, { alice.get(), bob.get() }));
    EXPECT_TRUE(alice->Received("room-presence lobby bob 0"));
}

} // namespace
} // namespace chattest
