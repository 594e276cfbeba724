// The room handler's forwarding, fed directly: which presences become which
// kinds, how an invitation names its inviter, and a handler whose chat is
// gone.
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixChatRoomHandler.h"
#include "support/RecordingOrvixObserver.h"
#include "support/ScratchFolder.h"

#include <gloox/mucroom.h>
#include <gloox/presence.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chattest {
namespace {

using Events = std::vector<std::string>;

// Calls the room handler directly with made-up gloox objects, so no server or login is involved
// and presences can be fed that a room would hardly send. The handler reaches the observer through
// its client and that client's chat; the tests look at what arrives there, and at what happens
// once the client has been cut off from the chat.
class RoomHandlerTest : public ::testing::Test
{
protected:
    RoomHandlerTest()
    {
        bundle.write("oconf.bar", "ChatDomian: test.localhost\n");
        orvix::OVQSetResourcePath(bundle.path().c_str());
        chat = std::make_unique<orvix::TavrixChat>();
        chat->m_roomObserver = &observer;
        client = std::make_unique<orvix::TavrixChatClient>(*chat, gloox::JID("alice@test.localhost/TavrixChat"), "pw");
        handler = std::make_unique<orvix::TavrixChatRoomHandler>(*client);
    }
    // Clears the path set in the constructor, which would otherwise go on naming this test's
    // scratch folder.
    ~RoomHandlerTest() override { orvix::OVQSetResourcePath(nullptr); }

    void Presence(const char* nick, gloox::Presence::PresenceType presence)
    {
        gloox::JID occupant(std::string("lobby@conference.test.localhost/") + nick);
        gloox::MUCRoomParticipant participant{};
        // The participant holds a plain pointer, so the JID must live until the handler returns.
        // The nick is its resource part.
        participant.nick = &occupant;
        handler->handleMUCParticipantPresence(&room, participant, gloox::Presence(presence, gloox::JID()));
    }

    testsupport::ScratchFolder bundle;
    testsupport::RecordingOrvixObserver observer;
    // Keep the order of these three: members are destroyed in reverse, so the handler goes before
    // the client it refers to, and the client before the chat.
    std::unique_ptr<orvix::TavrixChat> chat;
    std::unique_ptr<orvix::TavrixChatClient> client;
    std::unique_ptr<orvix::TavrixChatRoomHandler> handler;
    // Has no client behind it; it serves only as the argument the callbacks expect.
    gloox::MUCRoom room{ nullptr, gloox::JID("lobby@conference.test.localhost/alice"), nullptr, nullptr };
};

TEST_F(RoomHandlerTest, OccupantPresencesBecomeKindsAndOthersNothing)
{
    for (gloox::Presence::PresenceType presence :
         { gloox::Presence::Available, gloox::Presence::Chat, gloox::Presence::Away, gloox::Presence::DND,
           gloox::Presence::XA, gloox::Presence::Unavailable, gloox::Presence::Probe, gloox::Presence::Error,
           gloox::Presence::Invalid })
        Presence("bob", presence);
    const std::string bob = "OnChatRoomPresence lobby@conference.test.localhost bob ";
    // Nine presences go in and six events come out: away and extended away share kind 3, and
    // probe, error and invalid give none.
    EXPECT_EQ(observer.events, (Events{ bob + "1", bob + "2", bob + "3", bob + "4", bob + "3", bob + "5" }));
}

TEST_F(RoomHandlerTest, AnInvitationNamesTheInviterByTheTextBeforeItsAt)
{
    // The third sender is an occupant of a room, so the text before its "@" is "park" and not the
    // nick bob. A sender without "@" is named whole.
    for (const char* from : { "bob@test.localhost/one", "bob", "park@conference.test.localhost/bob" })
        handler->handleMUCInvitation(gloox::JID("park@conference.test.localhost"), gloox::JID(from), "come", "body",
                                     "secret", false, "");
    const std::string invitation = "OnChatRoomInvitation park@conference.test.localhost ";
    // The reason and the password are passed on; "body" is dropped.
    EXPECT_EQ(
        observer.events,
        (Events{ invitation + "bob come secret", invitation + "bob come secret", invitation + "park come secret" }));
}

TEST_F(RoomHandlerTest, NothingReachesAChatThatIsGone)
{
    // The chat and its observer still exist here, so anything that slipped through would be
    // recorded.
    client->ForgetOwner();
    Presence("bob", gloox::Presence::Available);
    handler->handleMUCInvitation(gloox::JID("park@conference.test.localhost"), gloox::JID("bob@test.localhost"), "", "",
                                 "", false, "");
    EXPECT_TRUE(observer.events.empty());
    // Returning true accepts the new room with its default configuration, and that answer must not
    // depend on the chat.
    EXPECT_TRUE(handler->handleMUCRoomCreation(&room));
}

} // namespace
} // namespace chattest
