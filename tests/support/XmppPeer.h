#pragma once
// A second XMPP user for chat tests: a plain gloox client on an
// XmppTestServer, polled in the test's own thread, that records what reaches
// it as lines ("subscription-request bob@test.localhost hi",
// "message alice@test.localhost/TavrixChat hello", "room-message lobby
// alice hi", ...) and sends what a test asks: subscriptions, presence,
// one-to-one messages and chat states, room joins, invitations and room text.
// Presences read "presence <jid>/<resource> <gloox presence> <priority>";
// the instant configuration of a room the peer made, "room-config <room> 1".

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/messagehandler.h>
#include <gloox/mucinvitationhandler.h>
#include <gloox/mucroom.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>
#include <gloox/rosterlistener.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class XmppPeer : gloox::ConnectionListener,
                 gloox::RosterListener,
                 gloox::MessageHandler,
                 gloox::MUCRoomHandler,
                 gloox::MUCRoomConfigHandler
{
public:
    // Connects user@test.localhost/resource to 127.0.0.1:port at once.
    XmppPeer(const std::string& user, const std::string& password, const std::string& resource, int port);
    ~XmppPeer() override;
    XmppPeer(const XmppPeer&) = delete;
    XmppPeer& operator=(const XmppPeer&) = delete;

    // One poll of the connection, waiting at most 1 ms.
    void Poll();
    bool connected() const { return m_connected; }
    bool Received(const std::string& line) const;
    gloox::Client& client() { return m_client; }

    // "user@test.localhost" for a user name.
    static std::string Bare(const std::string& user);

    void Subscribe(const std::string& jid, const std::string& name = "", const gloox::StringList& groups = {},
                   const std::string& message = "");
    void AcceptSubscription(const std::string& jid);
    void SetPresence(gloox::Presence::PresenceType presence, const std::string& status = "");
    void SendChat(const std::string& to, const std::string& body, const std::string& thread = "");
    // A chat message that carries the state and no body.
    void SendChatState(const std::string& to, gloox::ChatStateType state);
    // A message-event notification (no body) about the message of that id.
    void SendMessageEvent(const std::string& to, gloox::MessageEventType event, const std::string& id);
    // Joins "room@conference.test.localhost" under the nick; a room that did
    // not exist is created with the service's default configuration.
    void JoinRoom(const std::string& roomJid, const std::string& nick);
    void Invite(const std::string& jid, const std::string& reason);
    void SayInRoom(const std::string& text);
    // Declines an invitation to the room, through the room, to the inviter.
    void DeclineInvitation(const std::string& roomJid, const std::string& inviter, const std::string& reason);
    // The peer's presence in its room.
    void SetRoomPresence(gloox::Presence::PresenceType presence);
    void LeaveRoom();
    bool InRoom() const { return m_joined; }

    std::vector<std::string> events;

private:
    void record(const std::string& line) { events.push_back(line); }

    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo&) override { return true; }

    void handleItemAdded(const gloox::JID&) override { }
    void handleItemSubscribed(const gloox::JID& jid) override;
    void handleItemRemoved(const gloox::JID& jid) override;
    void handleItemUpdated(const gloox::JID&) override { }
    void handleItemUnsubscribed(const gloox::JID& jid) override;
    void handleRoster(const gloox::Roster&) override { }
    void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                              gloox::Presence::PresenceType presence, const std::string&) override;
    void handleSelfPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                            const std::string&) override
    {
    }
    bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& message) override;
    bool handleUnsubscriptionRequest(const gloox::JID&, const std::string&) override { return true; }
    void handleNonrosterPresence(const gloox::Presence&) override { }
    void handleRosterError(const gloox::IQ&) override { }

    void handleMessage(const gloox::Message& message, gloox::MessageSession* session) override;

    void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override;
    void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& message, bool isPrivate) override;
    bool handleMUCRoomCreation(gloox::MUCRoom*) override { return true; }
    void handleMUCSubject(gloox::MUCRoom*, const std::string&, const std::string&) override { }
    void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason) override;
    void handleMUCError(gloox::MUCRoom*, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*) override { }
    void handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&) override { }

    void handleMUCConfigList(gloox::MUCRoom*, const gloox::MUCListItemList&, gloox::MUCOperation) override { }
    void handleMUCConfigForm(gloox::MUCRoom*, const gloox::DataForm&) override { }
    void handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation) override;
    void handleMUCRequest(gloox::MUCRoom*, const gloox::DataForm&) override { }

    // Registers with the client, so it is made after it.
    class InvitationRecorder;

    gloox::Client m_client;
    std::unique_ptr<InvitationRecorder> m_invitations;
    std::unique_ptr<gloox::MUCRoom> m_room;
    bool m_connected = false;
    bool m_joined = false;
};

} // namespace testsupport
