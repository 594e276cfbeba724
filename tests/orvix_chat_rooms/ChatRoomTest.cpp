// Rooms over a real room service: creating and joining, occupants'
// presences, room text and its history, invitations both ways, declines and
// room discovery.
#include "ChatRoomServerTest.h"

#include <algorithm>
#include <vector>

namespace chattest {
namespace {

using Events = std::vector<std::string>;

// Runs the chat's room operations against the server's room service and checks both ends: the
// observer's events on alice's side, and what bob's client received on the other. Alice owns
// "lobby" and bob owns "park", so a test can pick who creates a room and who comes later. Waits
// are placed on the last thing expected, after which the earlier events can be compared as a list.
// The two sides number presences differently: bob's records show gloox's values, where 0 is
// available, while the observer gets the chat's own kinds, where 1 is. This string exists because
// a literal and the plain array kLobby cannot be joined with +.
const std::string kLobbyEvent = kLobby;

TEST_F(ChatRoomServerTest, CreatingARoomJoinsItAndAcceptsTheInstantRoom)
{
    LogInAlice();
    const auto room = CreateLobby();
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->GetJID(), kLobby);
    EXPECT_STREQ(room->GetName(), "lobby");
    EXPECT_TRUE(room->IsJoined());
    // CreateLobby asks for "Lobby" and "Alice", but everything reported is in lower case. The
    // presence of alice herself comes before the result of the configuration.
    EXPECT_EQ(observer.events,
              (Events{ "OnChatConnected", "OnChatRoomPresence " + kLobbyEvent + " alice 1",
                       "OnChatRoomConfigResult " + kLobbyEvent + " true" }));
    // Matched letter for letter, so the spelling has to stay the one the handler traces.
    EXPECT_EQ(traces.count("[TavrixChatRoomHandler] handleMUCRoomCreation lobby didn't exist, beeing created.\n"), 1u);

    // Others see the lower-cased nick.
    const auto bob = JoinBob(kLobby);
    EXPECT_TRUE(bob->Received("room-presence lobby alice 0"));
}

TEST_F(ChatRoomServerTest, OccupantPresencesArriveAsKinds)
{
    LogInAlice();
    const auto room = CreateLobby();
    const auto bob = JoinBob(kLobby);
    // None of these is awaited singly. They travel in order on bob's connection, so his leaving,
    // kind 5, closes the series.
    for (gloox::Presence::PresenceType presence :
         { gloox::Presence::Away, gloox::Presence::XA, gloox::Presence::DND, gloox::Presence::Chat })
        bob->SetRoomPresence(presence);
    bob->LeaveRoom();
    ASSERT_TRUE(Pump([&] { return Saw("OnChatRoomPresence " + kLobbyEvent + " bob 5"); }, { bob.get() }));

    Events bobs;
    // Leaves out alice's own presence and the other events.
    std::copy_if(observer.events.begin(), observer.events.end(), std::back_inserter(bobs),
                 [](const std::string& event) { return event.find(" bob ") != std::string::npos; });
    const std::string prefix = "OnChatRoomPresence " + kLobbyEvent + " bob ";
    // Joining gives 1, away and extended away both give 3, do not disturb 4, free for chat 2 and
    // leaving 5.
    EXPECT_EQ(bobs, (Events{ prefix + "1", prefix + "3", prefix + "3", prefix + "4", prefix + "2", prefix + "5" }));
    EXPECT_EQ(traces.count("[TavrixChatRoomHandler] handleMUCParticipantPresence ! bob left the room\n"), 1u);
    EXPECT_EQ(traces.count("[TavrixChatRoomHandler] handleMUCParticipantPresence Presence is 5 of bob\n"), 1u);
}

TEST_F(ChatRoomServerTest, RoomTextTravelsBothWays)
{
    LogInAlice();
    const auto room = CreateLobby();
    const auto bob = JoinBob(kLobby);
    bob->SayInRoom("hi alice");
    // The literal stands for \3\hi bob. The backslashes must come through unchanged in both
    // directions.
    EXPECT_EQ(room->SendChatMessage("\\3\\hi bob"), 1);
    ASSERT_TRUE(Pump([&] { return bob->Received("room-message lobby alice \\3\\hi bob"); }, { bob.get() }));
    ASSERT_TRUE(Pump([&] { return Saw("OnChatRoomMessage " + kLobbyEvent + " bob hi alice"); }, { bob.get() }));
    // The room hands alice's own text back, as it does to everyone.
    ASSERT_TRUE(Pump([&] { return Saw("OnChatRoomMessage " + kLobbyEvent + " alice \\3\\hi bob"); }, { bob.get() }));
    // A null text is turned down with 0, where a text that was sent gives 1.
    EXPECT_EQ(room->SendChatMessage(nullptr), 0);
}

TEST_F(ChatRoomServerTest, JoiningReportsTheRoomsHistoryLikeLiveText)
{
    const auto bob = BobInPark();
    bob->SayInRoom("earlier");
    // Bob hearing his own text back shows that the room has processed it, before alice even logs
    // in. She can get it only as history.
    ASSERT_TRUE(Pump([&] { return bob->Received("room-message park bob earlier"); }, { bob.get() }));
    LogInAlice();
    // The upper-case name leads to bob's existing "park", not to a second room.
    const std::unique_ptr<orvix::TavrixChatRoom> room(chat->CreateChatRoom("PARK", "alice"));
    ASSERT_TRUE(Pump([&] { return Saw(std::string("OnChatRoomMessage ") + kPark + " bob earlier"); }, { bob.get() }));
    // Only the trace tells history from live text; the observer's event looks the same for both.
    EXPECT_EQ(
        traces.count("[TavrixChatRoomHandler] handleMUCMessage bob said: 'earlier' (history: yes, private: no)\n"), 1u);
    // A configuration result belongs to a room that was just created, so joining an existing one
    // must bring none.
    EXPECT_EQ(std::count_if(observer.events.begin(), observer.events.end(),
                            [](const std::string& event) { return event.rfind("OnChatRoomConfigResult", 0) == 0; }),
              0)
        << "the room existed";
}

TEST_F(ChatRoomServerTest, InvitationsReachTheInviteeEitherWay)
{
    LogInAlice();
    const auto room = CreateLobby();
    const auto bob = BobInPark();
    // A bare user name is enough here: the invitation still reaches bob's account on the chat
    // domain.
    EXPECT_EQ(room->Invite("bob", "come in"), 1);
    ASSERT_TRUE(
        Pump([&] { return bob->Received("invitation " + kLobbyEvent + " alice@test.localhost/TavrixChat come in"); },
             { bob.get() }))
        << ::testing::PrintToString(bob->events);

    bob->Invite(kAlice, "join us");
    // The event ends in a space because its last field, the room's password, is empty.
    const std::string invitation = std::string("OnChatRoomInvitation ") + kPark + " bob join us ";
    ASSERT_TRUE(Pump([&] { return Saw(invitation); }, { bob.get() })) << ::testing::PrintToString(observer.events);
    // Accepting joins the room right away; no separate Join call is needed before bob sees alice
    // come in.
    const std::unique_ptr<orvix::TavrixChatRoom> park(chat->AcceptRoomInvitation(kPark, "Alice"));
    ASSERT_NE(park, nullptr);
    EXPECT_STREQ(park->GetName(), "park");
    ASSERT_TRUE(Pump([&] { return bob->Received("room-presence park alice 0"); }, { bob.get() }));
    ASSERT_TRUE(Pump([&] { return Saw(std::string("OnChatRoomPresence ") + kPark + " alice 1"); }, { bob.get() }));
    // No wait is needed: a room service sends a newcomer the occupants already present before the
    // newcomer's own presence.
    EXPECT_TRUE(Saw(std::string("OnChatRoomPresence ") + kPark + " bob 1"));
}

// The invitation names the inviter by its user name alone; the decline is
// addressed to that user on the chat domain, or it would reach nobody.
TEST_F(ChatRoomServerTest, ARejectedInvitationDeclinesToTheInviter)
{
    LogInAlice();
    const auto bob = BobInPark();
    bob->Invite(kAlice, "join us");
    ASSERT_TRUE(
        Pump([&] { return Saw(std::string("OnChatRoomInvitation ") + kPark + " bob join us "); }, { bob.get() }));
    // Counted after the invitation, so that anything the rejection causes would show as growth.
    const size_t heard = observer.events.size();

    // Both names are given with a capital, and the decline still has to arrive at bob.
    EXPECT_EQ(chat->RejectRoomInvitation(kPark, "Bob", "Alice"), 1);
    // The decline carries alice's JID without a resource, and an empty reason, hence the space at
    // the end.
    ASSERT_TRUE(
        Pump([&] { return bob->Received("room-decline park " + std::string(kAliceChat) + " "); }, { bob.get() }))
        << ::testing::PrintToString(bob->events) << server.log();
    EXPECT_EQ(observer.events.size(), heard) << "nothing joined, nothing heard";
}

TEST_F(ChatRoomServerTest, ADeclineReceivedIsTracedOnly)
{
    LogInAlice();
    const auto room = CreateLobby();
    const auto bob = Connect("bob", "bobpw", "one");
    EXPECT_EQ(room->Invite("bob", "come in"), 1);
    // Bob answers only once the invitation is with him, and the count below is taken before he
    // does.
    ASSERT_TRUE(
        Pump([&] { return !bob->events.empty() && bob->events.back().rfind("invitation ", 0) == 0; }, { bob.get() }));
    const size_t heard = observer.events.size();
    bob->DeclineInvitation(kLobby, kAliceChat, "busy");
    ASSERT_TRUE(Pump(
        [&] {
            return std::any_of(traces.lines().begin(), traces.lines().end(), [](const std::string& line) {
                // Only the start of the line and the reason at its end are fixed; whatever follows
                // the invitee's bare JID is left open.
                return line.rfind("[TavrixChatRoomHandler] handleMUCInviteDecline Invitee bob@test.localhost", 0) ==
                    0 &&
                    line.find("reason given: busy\n") != std::string::npos;
            });
        },
        { bob.get() }))
        << ::testing::PrintToString(traces.lines());
    // The trace has been seen by now, so the decline was handled, and the observer still heard
    // nothing of it.
    EXPECT_EQ(observer.events.size(), heard) << ::testing::PrintToString(observer.events);
}

TEST_F(ChatRoomServerTest, DiscoveryFindsEachPublicRoomOnce)
{
    LogInAlice();
    const auto room = CreateLobby();
    const auto bob = BobInPark();
    // The 1 says that the request went out. The rooms arrive during later polls.
    EXPECT_EQ(chat->DiscoverRooms(), 1);
    // The trace of the item result serves as the signal that the list is complete; waiting for a
    // first room could stop too early.
    ASSERT_TRUE(
        Pump([&] { return traces.count("[TavrixChatDiscoverHandler] handleDiscoItemsResult\n") == 1; }, { bob.get() }));
    Events found;
    std::copy_if(observer.events.begin(), observer.events.end(), std::back_inserter(found),
                 [](const std::string& event) { return event.rfind("OnChatRoomFound ", 0) == 0; });
    // The service may list the rooms in either order. Sorting settles that, and the exact
    // comparison still catches a room reported twice.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Events{ "OnChatRoomFound " + kLobbyEvent + " ", std::string("OnChatRoomFound ") + kPark + " " }));
}

} // namespace
} // namespace chattest
