#pragma once
// The overlay's XMPP chat: reads its servers from "oconf.bar", logs the
// player in as "<user>@<domain>/TavrixChat", keeps the connection alive and
// turns the library's connection, roster, subscription and one-to-one
// message events into the chat callbacks of the overlay's observer. It makes,
// joins and declines multi-user rooms, whose events reach the room observer,
// and asks the room service for its rooms.
//
// Everything runs on the overlay's frame thread: the library is polled once
// per Update and every callback arrives from inside that poll (or from
// inside Login's connection attempt). A callback may log out or destroy the
// chat: the client whose poll is running then lives on until the poll
// returns, and nothing more reaches the observer.
//
// TavrixChat.cpp holds the configuration, login, logout, the poll and the
// one-to-one messages; TavrixChat_Roster.cpp the connection, roster and
// subscription events; TavrixChat_Rooms.cpp the room operations, room
// discovery and the room events.

#include "Online/TavrixObserver.h"

#include <gloox/connectionlistener.h>
#include <gloox/rosterlistener.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvix {

class TavrixChatClient;
class TavrixChatDiscoverHandler;
class TavrixChatRoom;
class TavrixChatRoomHandler;
class TavrixChatSessionHandler;

// A contact whose subscription request is accepted without asking the
// player, put in the roster under the name and group.
struct _TavrixBuddyRequest
{
    std::string jid;
    std::string name;
    std::string group;
};

class TavrixChat : public gloox::ConnectionListener, public gloox::RosterListener
{
public:
    // A keep-alive goes out when more than this has passed since the last.
    static constexpr int64_t kKeepAliveInterval = 180000;

    // Reads the configuration; logged out, no client.
    TavrixChat();
    ~TavrixChat() override;
    TavrixChat(const TavrixChat&) = delete;
    TavrixChat& operator=(const TavrixChat&) = delete;

    // Reads "ChatServer", "ChatDomian" and "ChatRoomDomian" from the bundle
    // configuration; 0, traced, when the file is missing.
    int LoadConfig();
    // Keeps a copy of a non-empty host; null or empty means the domain of
    // the login JID.
    int SetServer(const char* host);
    int SetDomain(const char* domain);
    int SetConferenceDomain(const char* domain);
    // Null when not set.
    const char* GetServer() const;
    const char* GetDomain() const;
    const char* GetConferenceDomain() const;

    // Starts the connection of "<lower-cased user>@<domain>/TavrixChat"
    // with the password as given; OnChatConnected or OnChatDisconnect follows
    // from Update. False, with nothing created, without a user, password or
    // domain, for a user of 64 characters or more or a login JID of 128 or
    // more, and until the last login has been logged out; otherwise the
    // library's answer to the connection attempt.
    bool Login(const char* user, const char* password);
    // One poll that never waits, then a keep-alive when due. Nothing while
    // not logged in (before Login, after a disconnect or Logout).
    void Update();
    void SendKeepAliveMessage();
    // Deletes the session, room and discover handlers and the client; rooms
    // still made on it are left locally and may be deleted later. Asked from
    // inside a callback, the observers hear nothing more and the deletion
    // waits until the poll returns.
    void Logout();
    bool IsLoggedIn() const { return m_loggedIn; }

    // Accepts the contact's subscription and subscribes back, naming the
    // contact and putting it in the group. 0 without a jid or a client.
    int AcceptBuddyRequest(const char* jid, const char* name, const char* group);
    // The contact's next subscription request is accepted this way at once,
    // and the observer hears nothing of it. 0 without a jid.
    int AddPendingBuddyRequest(const char* jid, const char* name, const char* group);
    // Copies src into dst with 'A' to 'Z' lowered; nothing when either is
    // null. Returns src.
    static const char* ToLower(const char* src, char* dst);

    // Room operations, while logged in. Names, nicks and room texts are
    // lower-cased and must stay below 64 characters, room JIDs below 128
    // bytes; anything else is refused, traced, with nothing sent (null or 0).
    //
    // Joins "<name>@<room domain>" under the nick, the service making the
    // room when it does not exist; the room belongs to the caller.
    TavrixChatRoom* CreateChatRoom(const char* name, const char* nick);
    // Joins the room of an invitation (its JID; its name is the text before
    // the first "@", the whole text without one) under the nick.
    TavrixChatRoom* AcceptRoomInvitation(const char* room, const char* nick);
    // Sends a decline of the room's invitation to the inviter (a user name is
    // completed with the chat domain); joins nothing. 1 when sent.
    int RejectRoomInvitation(const char* room, const char* inviter, const char* nick);
    // Asks the room service for its rooms: one OnChatRoomFound per room
    // follows from Update. 0, nothing asked, while logged out or without a
    // room domain.
    int DiscoverRooms();
    // The handler rooms made now get; null while logged out.
    TavrixChatRoomHandler* GetRoomHandler() const { return m_roomHandler; }

    // Called by the one-to-one session handlers; forwarded to the observer.
    void OnChatSessionCreated(const char* peer);
    void OnChatMessageArrived(const char* sender, const char* text);
    // Called by the room and discover handlers; forwarded to the room
    // observer. Declines of the player's invitations are not: the overlay
    // has nothing to show for them.
    void OnChatMUCInvitation(const char* room, const char* inviter, const char* reason, const char* password);
    void OnChatMUCMessage(const char* room, const char* nick, const char* text);
    void OnChatMUCParticipantPresence(const char* room, const char* nick, int kind);
    void OnChatMUCConfigResult(const char* room, bool success);
    void OnChatMUCDiscover(const char* jid, const char* name);

    // The library's connection and roster events (through the client).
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

    // Set by the overlay's screens; not owned, null until set.
    TavrixObserver* m_observer = nullptr;
    TavrixObserver* m_roomObserver = nullptr;
    // From Login to Logout; the overlay reads its stream error after a
    // disconnect.
    TavrixChatClient* m_client = nullptr;

private:
    // What Login makes and Logout deletes.
    struct LoginObjects
    {
        // Deleted after the client, which holds them until it goes.
        std::unique_ptr<TavrixChatRoomHandler> roomHandler;
        std::unique_ptr<TavrixChatDiscoverHandler> discoverHandler;
        std::unique_ptr<TavrixChatClient> client;
        // Deleted before the client, which they give their sessions back through.
        std::unique_ptr<TavrixChatSessionHandler> sessionHandler;
    };
    // Lives on the stack of a call into the library that may call back. A
    // chat destroyed inside leaves it what Login made, deleted when the call
    // returns.
    struct CallbackScope
    {
        TavrixChat* chat;
        LoginObjects leftovers;
    };

    LoginObjects TakeLoginObjects();
    // Runs a call into the library that may call back; false when a
    // callback destroyed the chat, which the caller then must not touch.
    bool RunCallbacks(const std::function<void()>& call);
    // Null when there is none or a logout is pending.
    TavrixObserver* ActiveObserver() const;
    TavrixObserver* ActiveRoomObserver() const;
    // Writes the login JID; otherwise says why the login cannot be made.
    const char* PrepareLogin(const char* user, const char* password, char* jid, int jidSize) const;
    // A new room of the JID, joined under the nick; null, traced, when it
    // cannot be made.
    TavrixChatRoom* JoinRoom(const std::string& jid, const std::string& name, const std::string& nick);
    // Why a room of the JID cannot be made under the nick now; null when it can.
    const char* RoomRefusal(const std::string& jid, const std::string& nick) const;

    std::optional<std::string> m_domain;
    std::optional<std::string> m_conferenceDomain;
    std::optional<std::string> m_server;
    TavrixChatSessionHandler* m_sessionHandler = nullptr;
    TavrixChatRoomHandler* m_roomHandler = nullptr;
    TavrixChatDiscoverHandler* m_discoverHandler = nullptr;
    std::vector<_TavrixBuddyRequest> m_pendingBuddyRequests;
    bool m_loggedIn = false;
    bool m_logoutPending = false;
    int64_t m_lastKeepAlive = 0;
    CallbackScope* m_scope = nullptr;
};

} // namespace orvix
