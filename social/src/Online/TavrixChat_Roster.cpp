// The chat's connection, roster and subscription events, and the answers to
// subscription requests.
#include "Online/TavrixChat.h"

#include "Online/PN_API.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixChatCodes.h"

#include <gloox/presence.h>
#include <gloox/rosteritem.h>
#include <gloox/rostermanager.h>

#include <algorithm>

namespace orvix {

namespace {

// Compared with the result of ChatConnectionErrorNumber, not with the library's own enum value.
constexpr int kAuthenticationFailed = 16;

} // namespace

void TavrixChat::onConnect()
{
    PN_DEBUG_OUT("[TavrixChat] Connected!!!\n");
    if (TavrixObserver* observer = ActiveObserver())
        observer->OnChatConnected();
}

// The client and handlers stay until Logout, so the overlay can read why the
// connection ended.
void TavrixChat::onDisconnect(gloox::ConnectionError error)
{
    const int reason = ChatConnectionErrorNumber(error);
    PN_DEBUG_OUT("[TavrixChat] Disconnected: %d\n", reason);
    // Cleared before the observer is told, so a room call it makes from the callback is already
    // refused as not logged in.
    m_loggedIn = false;
    // The client is asked for its authentication error only for this reason, and only while there
    // is a client to ask.
    if (reason == kAuthenticationFailed && m_client)
        PN_DEBUG_OUT("[TavrixChat] auth failed. reason: %d\n", static_cast<int>(m_client->authError()));
    if (TavrixObserver* observer = ActiveObserver())
        observer->OnChatDisconnect(reason);
}

bool TavrixChat::onTLSConnect(const gloox::CertInfo& info)
{
    PN_DEBUG_OUT("[TavrixChat] status: %d\nissuer: %s\npeer: %s\nprotocol: %s\nmac: %s\ncipher: %s\ncompression: %s\n",
                 info.status, info.issuer.c_str(), info.server.c_str(), info.protocol.c_str(), info.mac.c_str(),
                 info.cipher.c_str(), info.compression.c_str());
    return true;
}

void TavrixChat::handleItemAdded(const gloox::JID& jid)
{
    PN_DEBUG_OUT("[TavrixChat] added %s\n", jid.bare().c_str());
}

// The observer receives the full JID, while the trace shows the bare one.
void TavrixChat::handleItemSubscribed(const gloox::JID& jid)
{
    PN_DEBUG_OUT("[TavrixChat] subscribed %s\n", jid.bare().c_str());
    if (TavrixObserver* observer = ActiveObserver())
        observer->OnChatAddBuddy(jid.full().c_str());
}

void TavrixChat::handleItemRemoved(const gloox::JID& jid)
{
    PN_DEBUG_OUT("[TavrixChat] removed %s\n", jid.bare().c_str());
    if (TavrixObserver* observer = ActiveObserver())
        observer->OnChatRemoveBuddy(jid.full().c_str());
}

void TavrixChat::handleItemUpdated(const gloox::JID& jid)
{
    PN_DEBUG_OUT("[TavrixChat] updated %s\n", jid.bare().c_str());
}

void TavrixChat::handleItemUnsubscribed(const gloox::JID& jid)
{
    PN_DEBUG_OUT("[TavrixChat] unsubscribed %s\n", jid.bare().c_str());
}

// The first roster reaches the overlay through the presences that follow.
void TavrixChat::handleRoster(const gloox::Roster&) { }

// One callback per roster group of the contact; none for a contact in no group.
void TavrixChat::handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                                      gloox::Presence::PresenceType presence, const std::string&)
{
    // Local copies keep the pointers passed to the observer valid for the whole loop, whatever a
    // callback does to the roster.
    const std::string jid = item.jidJID().full();
    const std::string name = item.name();
    const int number = ChatPresenceNumber(presence);
    PN_DEBUG_OUT("[TavrixChat] presence received: %s/%s -- %d\n", jid.c_str(), resource.c_str(), number);
    // Taken into a local because m_scope is itself a member. After a callback the loop asks the
    // scope, not this object, whether the chat is still there, and a null chat ends it before
    // another member is read.
    const CallbackScope* scope = m_scope;
    for (const std::string& group : item.groups()) {
        // Asked again for each group, since the callback before may have changed the answer. A
        // contact in groups A and B gives two calls with the same presence number, but only one if
        // the observer is gone after the first.
        TavrixObserver* observer = ActiveObserver();
        if (!observer)
            return;
        observer->OnChatRosterPresence(jid.c_str(), name.c_str(), group.c_str(), number);
        if (scope && !scope->chat)
            return;
    }
}

// Presence of the user's own account goes to the trace only; the observer is not told.
void TavrixChat::handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                                    gloox::Presence::PresenceType presence, const std::string&)
{
    PN_DEBUG_OUT("[TavrixChat] self presence received: %s/%s -- %d\n", item.jidJID().full().c_str(), resource.c_str(),
                 ChatPresenceNumber(presence));
}

// A contact on the pending list is accepted at once; anyone else is left to
// the player, unanswered until something acknowledges it.
bool TavrixChat::handleSubscriptionRequest(const gloox::JID& jid, const std::string& message)
{
    // The pending entries are compared with this bare JID as plain text, so one stored with a
    // resource, such as a@b/x, does not match a request from a@b.
    const std::string requester = jid.bare();
    PN_DEBUG_OUT("[TavrixChat] subscription: %s\n", requester.c_str());
    // Takes the first match only; a second entry for the same JID stays for a later request.
    const auto pending = std::find_if(m_pendingBuddyRequests.begin(), m_pendingBuddyRequests.end(),
                                      [&](const _TavrixBuddyRequest& entry) { return entry.jid == requester; });
    if (pending != m_pendingBuddyRequests.end()) {
        // The copy is needed because the erase destroys the entry that the iterator points to.
        // Erasing before accepting means the entry is spent whatever AcceptBuddyRequest returns or
        // sets off.
        const _TavrixBuddyRequest entry = *pending;
        m_pendingBuddyRequests.erase(pending);
        AcceptBuddyRequest(entry.jid.c_str(), entry.name.c_str(), entry.group.c_str());
    } else if (TavrixObserver* observer = ActiveObserver()) {
        observer->OnChatBuddyRequest(requester.c_str(), message.c_str());
    }
    // True is returned on both paths and does not mean that the contact was accepted: the
    // acceptance goes out through ackSubscriptionRequest in AcceptBuddyRequest.
    return true;
}

// The library ignores the answer in asynchronous mode.
bool TavrixChat::handleUnsubscriptionRequest(const gloox::JID& jid, const std::string&)
{
    PN_DEBUG_OUT("[TavrixChat] unsubscription: %s\n", jid.bare().c_str());
    return true;
}

void TavrixChat::handleNonrosterPresence(const gloox::Presence& presence)
{
    PN_DEBUG_OUT("[TavrixChat] received presence from entity not in the roster: %s\n", presence.from().full().c_str());
}

void TavrixChat::handleRosterError(const gloox::IQ&)
{
    PN_DEBUG_OUT("[TavrixChat] an roster-related error occured\n");
}

// Reached from the pending list as well as from callers with an answer to give. It returns 0
// without a JID or a client; 1 says only that the two roster calls were made, not that the service
// agreed.
int TavrixChat::AcceptBuddyRequest(const char* jid, const char* name, const char* group)
{
    if (!jid || !m_client)
        return 0;
    gloox::RosterManager* roster = m_client->rosterManager();
    const gloox::JID contact(jid);
    const std::string contactName = name ? name : "";
    // At most one group is sent along; a null group leaves the list empty.
    gloox::StringList groups;
    if (group)
        groups.push_back(group);
    RunCallbacks([&] {
        // A subscription works in one direction only. The first call lets the contact see this
        // user's presence, and the second asks to see the contact's, handing over the name and
        // groups for the roster.
        roster->ackSubscriptionRequest(contact, true);
        roster->subscribe(contact, contactName, groups);
    });
    return 1;
}

// Notes a contact whose coming subscription request is to be accepted without asking the player.
// The JID should be in the bare form that handleSubscriptionRequest looks for, and repeated calls
// add repeated entries.
int TavrixChat::AddPendingBuddyRequest(const char* jid, const char* name, const char* group)
{
    if (!jid)
        return 0;
    // A missing name or group is stored as empty text, because a std::string must not be built
    // from a null pointer.
    m_pendingBuddyRequests.push_back({ jid, name ? name : "", group ? group : "" });
    return 1;
}

} // namespace orvix
