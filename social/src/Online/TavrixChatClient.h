#pragma once
// The chat's XMPP client: a gloox client set up as the overlay's chat uses
// it (no TLS, no stream compression, a fixed port instead of a DNS service
// look-up) that hands its connection and roster events to the chat that owns
// it. The chat's handlers reach the chat through Owner() too, so a chat
// destroyed inside one of its callbacks forgets itself here (ForgetOwner)
// and gloox, which may still deliver the rest of the data it has read, calls
// only objects that live until the poll returns.
//
// It also knows the library rooms made on it: a room deleted during a poll
// lives, silenced, until the poll returns, and the rooms left when the
// client goes are left locally, so they never reach a deleted client.

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/rosterlistener.h>

#include <memory>
#include <string>
#include <vector>

namespace orvix {

class TavrixChat;
class TavrixChatMUCRoom;

class TavrixChatClient : public gloox::Client, private gloox::ConnectionListener, private gloox::RosterListener
{
public:
    // The standard XMPP client port, dialled unless a test sets another.
    static constexpr int kDefaultPort = 5222;

    // Registers itself for the connection and roster events (subscription
    // requests answered by the owner, never by the library) and the
    // extensions the one-to-one sessions read.
    TavrixChatClient(TavrixChat& owner, const gloox::JID& jid, const std::string& password);
    // Leaves the rooms still made on it locally. Never deleted during a poll,
    // so no released room is left.
    ~TavrixChatClient() override;

    // The chat, or null once it is gone.
    TavrixChat* Owner() const { return m_owner; }
    void ForgetOwner() { m_owner = nullptr; }

    // One whitespace keep-alive on the stream; counted.
    void SendKeepAlive();
    int KeepAlivesSent() const { return m_keepAlivesSent; }

    // The condition of the stream error that ended the connection
    // (StreamErrorConflict when the account logged in elsewhere).
    // gloox::ClientBase::streamError reads it wrongly when the error carries
    // a text, as servers send it, so this one reads the stanza itself.
    gloox::StreamError streamError() const { return m_streamError; }

    // The port every later client dials; 0 restores kDefaultPort.
    static void SetPortOverride(int port);

    void handleTag(gloox::Tag* tag) override;
    // One poll; every event of the connection is delivered inside it.
    gloox::ConnectionError recv(int timeout = -1) override;

    // The rooms made on this client, entered and removed by the rooms.
    void AttachRoom(TavrixChatMUCRoom* room);
    void DetachRoom(TavrixChatMUCRoom* room);
    // Deletes a room made on this client: at once, or, during a poll (whose
    // stack may hold the room's own handler), when the poll returns, without
    // a callback meanwhile.
    void ReleaseRoom(std::unique_ptr<TavrixChatMUCRoom> room);

private:
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;

    void handleItemAdded(const gloox::JID& jid) override;
    void handleItemSubscribed(const gloox::JID& jid) override;
    void handleItemRemoved(const gloox::JID& jid) override;
    void handleItemUpdated(const gloox::JID& jid) override;
    void handleItemUnsubscribed(const gloox::JID& jid) override;
    void handleRoster(const gloox::Roster& roster) override;
    void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                              gloox::Presence::PresenceType presence, const std::string& status) override;
    void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                            gloox::Presence::PresenceType presence, const std::string& status) override;
    bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& message) override;
    bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& message) override;
    void handleNonrosterPresence(const gloox::Presence& presence) override;
    void handleRosterError(const gloox::IQ& iq) override;

    // The owner as the listener its events go to; null once it is gone.
    gloox::ConnectionListener* Connection() const;
    gloox::RosterListener* Roster() const;

    TavrixChat* m_owner;
    std::vector<TavrixChatMUCRoom*> m_rooms;
    std::vector<std::unique_ptr<TavrixChatMUCRoom>> m_releasedRooms;
    int m_polls = 0;
    int m_keepAlivesSent = 0;
    gloox::StreamError m_streamError = gloox::StreamErrorUndefined;
};

} // namespace orvix
