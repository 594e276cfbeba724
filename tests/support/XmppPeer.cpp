/*
 * Acts as a chat partner in tests, using a gloox client connected to a server on 127.0.0.1. The
 * calls a test makes send stanzas, and Poll reads what comes back; gloox then calls the handlers,
 * which turn events into lines of text. A test therefore acts, polls, and looks for the exact line
 * it expects with Received. Room membership and connection are also kept as flags that the
 * handlers update.
 */
#include "support/XmppPeer.h"

#include "support/XmppTestServer.h"

#include <gloox/chatstate.h>
#include <gloox/message.h>
#include <gloox/messageevent.h>
#include <gloox/resource.h>
#include <gloox/rosteritem.h>
#include <gloox/rostermanager.h>

#include <algorithm>

namespace testsupport {

namespace {

// The timeout of recv is in microseconds, so one Poll waits about a millisecond for data.
constexpr int kPollMicroseconds = 1000;

} // namespace

// The gloox base class needs the client in its constructor. As a base of XmppPeer it would be
// constructed before m_client, so it is an object of its own, made once the client exists.
class XmppPeer::InvitationRecorder : public gloox::MUCInvitationHandler
{
public:
    explicit InvitationRecorder(XmppPeer& peer) : gloox::MUCInvitationHandler(&peer.m_client), m_peer(peer) { }

    void handleMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
                             const std::string&, const std::string&, bool, const std::string&) override
    {
        m_peer.record("invitation " + room.full() + " " + from.full() + " " + reason);
    }

private:
    XmppPeer& m_peer;
};

XmppPeer::XmppPeer(const std::string& user, const std::string& password, const std::string& resource, int port)
    : m_client(gloox::JID(Bare(user) + "/" + resource), password, port)
{
    // The connection goes to this host, so the domain in the JID need not resolve.
    m_client.setServer("127.0.0.1");
    m_client.setTls(gloox::TLSDisabled);
    m_client.setCompression(false);
    m_client.registerConnectionListener(this);
    // With false, gloox ignores the return value of handleSubscriptionRequest and waits for
    // ackSubscriptionRequest, which lets a test leave a request unanswered.
    m_client.rosterManager()->registerRosterListener(this, false);
    m_client.registerMessageHandler(this);
    m_invitations = std::make_unique<InvitationRecorder>(*this);
    m_client.registerMUCInvitationHandler(m_invitations.get());
    // With false the call returns instead of running the receive loop, and later Poll calls carry
    // the login on. It comes last so that the handlers are in place before the first event.
    m_client.connect(false);
}

XmppPeer::~XmppPeer()
{
    // The room keeps a pointer to the client and leaves on destruction if still joined, so it must
    // go while the connection is open.
    m_room.reset();
    m_client.removeMUCInvitationHandler();
    m_client.disconnect();
}

std::string XmppPeer::Bare(const std::string& user)
{
    return user + "@" + XmppTestServer::kDomain;
}

void XmppPeer::Poll()
{
    m_client.recv(kPollMicroseconds);
}

bool XmppPeer::Received(const std::string& line) const
{
    // The whole line must match, and it is not consumed: an earlier event still satisfies a later
    // check for the same text.
    return std::find(events.begin(), events.end(), line) != events.end();
}

void XmppPeer::Subscribe(const std::string& jid, const std::string& name, const gloox::StringList& groups,
                         const std::string& message)
{
    m_client.rosterManager()->subscribe(gloox::JID(jid), name, groups, message);
}

void XmppPeer::AcceptSubscription(const std::string& jid)
{
    m_client.rosterManager()->ackSubscriptionRequest(gloox::JID(jid), true);
}

void XmppPeer::SetPresence(gloox::Presence::PresenceType presence, const std::string& status)
{
    m_client.setPresence(presence, 0, status);
}

void XmppPeer::SendChat(const std::string& to, const std::string& body, const std::string& thread)
{
    m_client.send(gloox::Message(gloox::Message::Chat, gloox::JID(to), body, "", thread));
}

void XmppPeer::SendChatState(const std::string& to, gloox::ChatStateType state)
{
    gloox::Message message(gloox::Message::Chat, gloox::JID(to));
    // The message takes ownership of the extension and deletes it.
    message.addExtension(new gloox::ChatState(state));
    m_client.send(message);
}

void XmppPeer::SendMessageEvent(const std::string& to, gloox::MessageEventType event, const std::string& id)
{
    gloox::Message message(gloox::Message::Chat, gloox::JID(to));
    message.addExtension(new gloox::MessageEvent(event, id));
    m_client.send(message);
}

void XmppPeer::JoinRoom(const std::string& roomJid, const std::string& nick)
{
    gloox::MUCRoomHandler* handler = this;
    gloox::MUCRoomConfigHandler* configHandler = this;
    // A nickname is the resource part of the room's JID: "lobby@rooms" and "ann" give
    // "lobby@rooms/ann". The assignment destroys any earlier room, so the peer holds one at a
    // time.
    m_room = std::make_unique<gloox::MUCRoom>(&m_client, gloox::JID(roomJid + "/" + nick), handler, configHandler);
    m_room->join();
}

void XmppPeer::Invite(const std::string& jid, const std::string& reason)
{
    if (m_room)
        m_room->invite(gloox::JID(jid), reason);
}

void XmppPeer::SayInRoom(const std::string& text)
{
    if (m_room)
        m_room->send(text);
}

void XmppPeer::DeclineInvitation(const std::string& roomJid, const std::string& inviter, const std::string& reason)
{
    // The call is static and needs no joined room; the message it returns belongs to the caller,
    // hence the unique_ptr.
    const std::unique_ptr<gloox::Message> decline(
        gloox::MUCRoom::declineInvitation(gloox::JID(roomJid), gloox::JID(inviter), reason));
    m_client.send(*decline);
}

void XmppPeer::SetRoomPresence(gloox::Presence::PresenceType presence)
{
    if (m_room)
        m_room->setPresence(presence);
}

void XmppPeer::LeaveRoom()
{
    if (m_room)
        m_room->leave();
    // Cleared without waiting for the server to confirm. The room object stays until JoinRoom
    // replaces it or the peer is destroyed.
    m_joined = false;
}

void XmppPeer::onConnect()
{
    m_connected = true;
    record("connected");
}

void XmppPeer::onDisconnect(gloox::ConnectionError error)
{
    m_connected = false;
    record("disconnected " + std::to_string(error));
}

void XmppPeer::handleItemSubscribed(const gloox::JID& jid)
{
    record("subscribed " + jid.bare());
}

void XmppPeer::handleItemRemoved(const gloox::JID& jid)
{
    record("removed " + jid.bare());
}

void XmppPeer::handleItemUnsubscribed(const gloox::JID& jid)
{
    record("unsubscribed " + jid.bare());
}

void XmppPeer::handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                                    gloox::Presence::PresenceType presence, const std::string&)
{
    // Null when the roster item has no such resource; the priority is then written as 0. An
    // available contact at priority 5 gives "presence ann@host/phone 0 5".
    const gloox::Resource* details = item.resource(resource);
    record("presence " + item.jidJID().bare() + "/" + resource + " " + std::to_string(presence) + " " +
           std::to_string(details ? details->priority() : 0));
}

bool XmppPeer::handleSubscriptionRequest(const gloox::JID& jid, const std::string& message)
{
    record("subscription-request " + jid.bare() + (message.empty() ? "" : " " + message));
    // Accepts nothing by itself, given how the listener was registered; AcceptSubscription sends
    // the approval.
    return true;
}

void XmppPeer::handleMessage(const gloox::Message& message, gloox::MessageSession*)
{
    // Chat states and message events sent without a body leave no line.
    if (!message.body().empty())
        record("message " + message.from().full() + " " + message.body());
}

void XmppPeer::handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                            const gloox::Presence& presence)
{
    // UserSelf marks the peer's own presence, so other participants coming and going do not change
    // m_joined.
    if (participant.flags & gloox::UserSelf)
        m_joined = presence.presence() != gloox::Presence::Unavailable;
    record("room-presence " + room->name() + " " + participant.nick->resource() + " " +
           std::to_string(presence.presence()));
}

void XmppPeer::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& message, bool)
{
    // The resource of the sender is the speaker's nickname; it is empty when the room itself
    // speaks, which leaves two spaces in the line.
    record("room-message " + room->name() + " " + message.from().resource() + " " + message.body());
}

void XmppPeer::handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason)
{
    record("room-decline " + room->name() + " " + invitee.full() + " " + reason);
}

void XmppPeer::handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation)
{
    // A success is written as 1 and a failure as 0.
    record("room-config " + room->name() + " " + std::to_string(success));
}

void XmppPeer::handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error)
{
    record("room-error " + room->name() + " " + std::to_string(error));
}

} // namespace testsupport
