/*
 * Stands between the library and the chat: it registers itself as connection and roster listener
 * and passes each event to its owner as long as there is one. This lets a client outlive its chat
 * until a running poll returns. It also notes the condition of a stream error before the library
 * handles it, and it keeps track of the rooms made on it. Rooms released during a poll are held
 * back until the outermost recv ends.
 */
#include "Online/TavrixChatClient.h"

#include "Online/TavrixChat.h"
#include "Online/TavrixChatMUCRoom.h"

#include <gloox/chatstate.h>
#include <gloox/messageevent.h>
#include <gloox/rostermanager.h>
#include <gloox/tag.h>

#include <algorithm>

namespace orvix {

namespace {

// 0 means no override, and the constructor then uses kDefaultPort.
int s_portOverride = 0;

struct StreamCondition
{
    const char* name;
    gloox::StreamError error;
};

// Pairs the element names of the stream conditions with the library's values. ConditionOf compares
// names exactly, so an entry must match the element's spelling and case.
const StreamCondition kStreamConditions[] = {
    { "bad-format", gloox::StreamErrorBadFormat },
    { "bad-namespace-prefix", gloox::StreamErrorBadNamespacePrefix },
    { "conflict", gloox::StreamErrorConflict },
    { "connection-timeout", gloox::StreamErrorConnectionTimeout },
    { "host-gone", gloox::StreamErrorHostGone },
    { "host-unknown", gloox::StreamErrorHostUnknown },
    { "improper-addressing", gloox::StreamErrorImproperAddressing },
    { "internal-server-error", gloox::StreamErrorInternalServerError },
    { "invalid-from", gloox::StreamErrorInvalidFrom },
    { "invalid-id", gloox::StreamErrorInvalidId },
    { "invalid-namespace", gloox::StreamErrorInvalidNamespace },
    { "invalid-xml", gloox::StreamErrorInvalidXml },
    { "not-authorized", gloox::StreamErrorNotAuthorized },
    { "policy-violation", gloox::StreamErrorPolicyViolation },
    { "remote-connection-failed", gloox::StreamErrorRemoteConnectionFailed },
    { "resource-constraint", gloox::StreamErrorResourceConstraint },
    { "restricted-xml", gloox::StreamErrorRestrictedXml },
    { "see-other-host", gloox::StreamErrorSeeOtherHost },
    { "system-shutdown", gloox::StreamErrorSystemShutdown },
    { "undefined-condition", gloox::StreamErrorUndefinedCondition },
    { "unsupported-encoding", gloox::StreamErrorUnsupportedEncoding },
    { "unsupported-stanza-type", gloox::StreamErrorUnsupportedStanzaType },
    { "unsupported-version", gloox::StreamErrorUnsupportedVersion },
    { "xml-not-well-formed", gloox::StreamErrorXmlNotWellFormed },
};

// The condition element of a stream error: the child in the streams
// namespace that is not its text.
gloox::StreamError ConditionOf(const gloox::Tag& error)
{
    // An error holding "text" and "conflict" in the streams namespace skips the first and gives
    // StreamErrorConflict. An element not in the table is passed over, and with no match the
    // result is StreamErrorUndefined, which differs from the listed "undefined-condition".
    for (const gloox::Tag* child : error.children()) {
        if (child->xmlns() != gloox::XMLNS_XMPP_STREAM || child->name() == "text")
            continue;
        for (const StreamCondition& condition : kStreamConditions) {
            if (child->name() == condition.name)
                return condition.error;
        }
    }
    return gloox::StreamErrorUndefined;
}

} // namespace

TavrixChatClient::TavrixChatClient(TavrixChat& owner, const gloox::JID& jid, const std::string& password)
    : gloox::Client(jid, password, s_portOverride ? s_portOverride : kDefaultPort), m_owner(&owner)
{
    // The connection runs unencrypted and uncompressed; both must be settled before connect
    // negotiates the stream.
    setTls(gloox::TLSDisabled);
    setCompression(false);
    // The one-to-one sessions' filters read these; the library parses only
    // the extensions registered with it.
    registerStanzaExtension(new gloox::ChatState(gloox::ChatStateInvalid));
    // The library takes ownership of registered extensions, so they are not deleted here.
    registerStanzaExtension(new gloox::MessageEvent(gloox::MessageEventInvalid));
    registerConnectionListener(this);
    // False makes subscription requests asynchronous: the library does not answer them from the
    // handler's return value, so an acceptance has to be sent explicitly.
    rosterManager()->registerRosterListener(this, false);
}

// The library's teardown calls no listener, but nothing may reach the
// listener bases once they are gone.
TavrixChatClient::~TavrixChatClient()
{
    // Rooms leave first, while the library's client base still exists. Each disconnectLeave must
    // take its room off m_rooms, or this loop would not end.
    while (!m_rooms.empty())
        m_rooms.back()->disconnectLeave();
    rosterManager()->removeRosterListener();
    removeConnectionListener(this);
}

void TavrixChatClient::SendKeepAlive()
{
    whitespacePing();
    ++m_keepAlivesSent;
}

void TavrixChatClient::SetPortOverride(int port)
{
    // Read only in the constructor, so it affects clients made afterwards and not an existing one.
    s_portOverride = port;
}

void TavrixChatClient::handleTag(gloox::Tag* tag)
{
    // Noted before the base class sees the tag, since handling it may end the connection and call
    // onDisconnect, where the owner may want the reason. Other tags leave the last condition as it
    // is.
    if (tag && tag->name() == "error" && tag->xmlns() == gloox::XMLNS_STREAM)
        m_streamError = ConditionOf(*tag);
    gloox::Client::handleTag(tag);
}

gloox::ConnectionError TavrixChatClient::recv(int timeout)
{
    // A count rather than a flag, because a callback may poll again. A nested recv raises it to 2
    // and brings it back to 1, so the released rooms stay until the outer one reaches 0.
    ++m_polls;
    const gloox::ConnectionError result = gloox::Client::recv(timeout);
    // No library code of this poll is on the stack any more, so the rooms can be deleted. The
    // client itself must still exist here, which is why its owner puts off deleting it.
    if (--m_polls == 0)
        m_releasedRooms.clear();
    return result;
}

void TavrixChatClient::AttachRoom(TavrixChatMUCRoom* room)
{
    m_rooms.push_back(room);
}

void TavrixChatClient::DetachRoom(TavrixChatMUCRoom* room)
{
    // Removing a room that is not in the list changes nothing.
    m_rooms.erase(std::remove(m_rooms.begin(), m_rooms.end(), room), m_rooms.end());
}

void TavrixChatClient::ReleaseRoom(std::unique_ptr<TavrixChatMUCRoom> room)
{
    if (m_polls == 0)
        return; // deleted with the argument
    // During a poll the library may be inside this very room, so the object has to stay. Its
    // handlers are taken off now, so that it reports nothing more while it waits in
    // m_releasedRooms.
    room->removeMUCRoomHandler();
    room->removeMUCRoomConfigHandler();
    m_releasedRooms.push_back(std::move(room));
}

gloox::ConnectionListener* TavrixChatClient::Connection() const
{
    // Gives the owner as its listener base, through which the forwarders call it; no owner stays
    // null.
    return m_owner;
}

gloox::RosterListener* TavrixChatClient::Roster() const
{
    return m_owner;
}

// Each event goes on to the owner, while there is one.

void TavrixChatClient::onConnect()
{
    // The owner may destroy itself inside this call, so nothing follows it.
    if (gloox::ConnectionListener* owner = Connection())
        owner->onConnect();
}

void TavrixChatClient::onDisconnect(gloox::ConnectionError error)
{
    if (gloox::ConnectionListener* owner = Connection())
        owner->onDisconnect(error);
}

bool TavrixChatClient::onTLSConnect(const gloox::CertInfo& info)
{
    // Without an owner the answer is false, so no certificate is accepted on its behalf.
    gloox::ConnectionListener* owner = Connection();
    return owner && owner->onTLSConnect(info);
}

void TavrixChatClient::handleItemAdded(const gloox::JID& jid)
{
    // The owner is looked up afresh for each event, because it can go away between two events of
    // the same poll.
    if (gloox::RosterListener* owner = Roster())
        owner->handleItemAdded(jid);
}

void TavrixChatClient::handleItemSubscribed(const gloox::JID& jid)
{
    if (gloox::RosterListener* owner = Roster())
        owner->handleItemSubscribed(jid);
}

void TavrixChatClient::handleItemRemoved(const gloox::JID& jid)
{
    if (gloox::RosterListener* owner = Roster())
        owner->handleItemRemoved(jid);
}

void TavrixChatClient::handleItemUpdated(const gloox::JID& jid)
{
    if (gloox::RosterListener* owner = Roster())
        owner->handleItemUpdated(jid);
}

void TavrixChatClient::handleItemUnsubscribed(const gloox::JID& jid)
{
    if (gloox::RosterListener* owner = Roster())
        owner->handleItemUnsubscribed(jid);
}

void TavrixChatClient::handleRoster(const gloox::Roster& roster)
{
    if (gloox::RosterListener* owner = Roster())
        owner->handleRoster(roster);
}

void TavrixChatClient::handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                                            gloox::Presence::PresenceType presence, const std::string& status)
{
    // The item and texts are handed on by reference, so an owner that needs them after the event
    // must copy them.
    if (gloox::RosterListener* owner = Roster())
        owner->handleRosterPresence(item, resource, presence, status);
}

void TavrixChatClient::handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                                          gloox::Presence::PresenceType presence, const std::string& status)
{
    if (gloox::RosterListener* owner = Roster())
        owner->handleSelfPresence(item, resource, presence, status);
}

bool TavrixChatClient::handleSubscriptionRequest(const gloox::JID& jid, const std::string& message)
{
    // With no owner the request counts as not handled and the answer is false.
    gloox::RosterListener* owner = Roster();
    return owner && owner->handleSubscriptionRequest(jid, message);
}

bool TavrixChatClient::handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& message)
{
    gloox::RosterListener* owner = Roster();
    return owner && owner->handleUnsubscriptionRequest(jid, message);
}

void TavrixChatClient::handleNonrosterPresence(const gloox::Presence& presence)
{
    if (gloox::RosterListener* owner = Roster())
        owner->handleNonrosterPresence(presence);
}

void TavrixChatClient::handleRosterError(const gloox::IQ& iq)
{
    if (gloox::RosterListener* owner = Roster())
        owner->handleRosterError(iq);
}

} // namespace orvix
