// The chat's room operations, room discovery, and the room events it hands
// on to the room observer.
#include "Online/TavrixChat.h"

#include "Online/PN_API.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixChatDiscoverHandler.h"
#include "Online/TavrixChatRoom.h"

#include <gloox/disco.h>

#include <cstring>

namespace orvix {

namespace {

// Names, nicks and room texts stay below this length, room JIDs below kJidSize.
constexpr size_t kTextSize = 64;
constexpr size_t kJidSize = 128;

// The text lower-cased; false without one, or when it is too long.
bool Lowered(const char* text, std::string& lowered)
{
    if (!text || std::strlen(text) >= kTextSize)
        return false;
    char buffer[kTextSize];
    TavrixChat::ToLower(text, buffer);
    lowered = buffer;
    return true;
}

// A room's name: its JID up to the first "@", the whole text without one.
std::string RoomName(const std::string& jid)
{
    return jid.substr(0, jid.find('@'));
}

TavrixChatRoom* RefuseRoom(const char* why)
{
    PN_DEBUG_OUT("[TavrixChat] room refused: %s\n", why);
    return nullptr;
}

} // namespace

TavrixChatRoom* TavrixChat::CreateChatRoom(const char* name, const char* nick)
{
    std::string room;
    std::string member;
    if (!Lowered(name, room) || !Lowered(nick, member))
        return RefuseRoom("a name or nick missing or of 64 characters or more");
    if (!m_conferenceDomain || m_conferenceDomain->empty())
        return RefuseRoom("no room domain");
    return JoinRoom(room + "@" + *m_conferenceDomain, room, member);
}

TavrixChatRoom* TavrixChat::AcceptRoomInvitation(const char* room, const char* nick)
{
    std::string jid;
    std::string member;
    if (!Lowered(room, jid) || !Lowered(nick, member))
        return RefuseRoom("a room or nick missing or of 64 characters or more");
    return JoinRoom(jid, RoomName(jid), member);
}

int TavrixChat::RejectRoomInvitation(const char* room, const char* inviter, const char* nick)
{
    std::string jid;
    std::string from;
    std::string member;
    if (!Lowered(room, jid) || !Lowered(inviter, from) || !Lowered(nick, member)) {
        RefuseRoom("a room, inviter or nick missing or of 64 characters or more");
        return 0;
    }
    if (const char* refusal = RoomRefusal(jid, member)) {
        RefuseRoom(refusal);
        return 0;
    }
    TavrixChatRoom declined(this, jid.c_str(), RoomName(jid).c_str(), member.c_str());
    return declined.Decline(jid.c_str(), from.c_str(), member.c_str());
}

int TavrixChat::DiscoverRooms()
{
    if (!m_loggedIn || !m_conferenceDomain || m_conferenceDomain->empty()) {
        PN_DEBUG_OUT("[TavrixChat] room discovery refused: not logged in or no room domain\n");
        return 0;
    }
    m_client->disco()->getDiscoItems(gloox::JID(*m_conferenceDomain), gloox::EmptyString, m_discoverHandler, 0);
    return 1;
}

TavrixChatRoom* TavrixChat::JoinRoom(const std::string& jid, const std::string& name, const std::string& nick)
{
    if (const char* refusal = RoomRefusal(jid, nick))
        return RefuseRoom(refusal);
    auto* room = new TavrixChatRoom(this, jid.c_str(), name.c_str(), nick.c_str());
    room->Join();
    return room;
}

// A room made before the login, or after the connection ended, would have no
// client to join or send through (logged in, the chat has its client).
const char* TavrixChat::RoomRefusal(const std::string& jid, const std::string& nick) const
{
    if (!m_loggedIn)
        return "not logged in";
    if (jid.size() >= kJidSize)
        return "a room JID of 128 bytes or more";
    if (!gloox::JID(jid + "/" + nick))
        return "no valid room JID and nick";
    return nullptr;
}

void TavrixChat::OnChatMUCInvitation(const char* room, const char* inviter, const char* reason, const char* password)
{
    if (TavrixObserver* observer = ActiveRoomObserver())
        observer->OnChatRoomInvitation(room, inviter, reason, password);
}

void TavrixChat::OnChatMUCMessage(const char* room, const char* nick, const char* text)
{
    if (TavrixObserver* observer = ActiveRoomObserver())
        observer->OnChatRoomMessage(room, nick, text);
}

void TavrixChat::OnChatMUCParticipantPresence(const char* room, const char* nick, int kind)
{
    if (TavrixObserver* observer = ActiveRoomObserver())
        observer->OnChatRoomPresence(room, nick, kind);
}

void TavrixChat::OnChatMUCConfigResult(const char* room, bool success)
{
    if (TavrixObserver* observer = ActiveRoomObserver())
        observer->OnChatRoomConfigResult(room, success);
}

void TavrixChat::OnChatMUCDiscover(const char* jid, const char* name)
{
    if (TavrixObserver* observer = ActiveRoomObserver())
        observer->OnChatRoomFound(jid, name);
}

} // namespace orvix
