#include "Online/TavrixChatRoom.h"

#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixChatMUCRoom.h"
#include "Online/TavrixChatRoomHandler.h"

#include <gloox/message.h>

#include <algorithm>
#include <cstring>

namespace orvix {

namespace {

// The invitee's and the completed inviter's JID stay below this length.
constexpr size_t kRoomJidSize = 128;

std::string Text(const char* text)
{
    return text ? text : "";
}

// The JID "<user>@<domain>"; invalid when it would not stay below kRoomJidSize.
gloox::JID PlayerJid(const std::string& user, const char* domain)
{
    const std::string jid = user + "@" + domain;
    return jid.size() < kRoomJidSize ? gloox::JID(jid) : gloox::JID();
}

} // namespace

TavrixChatRoom::TavrixChatRoom(TavrixChat* chat, const char* roomJid, const char* name, const char* nick)
    : m_name(Text(name)), m_jid(Text(roomJid))
{
    TavrixChatClient* client = chat ? chat->m_client : nullptr;
    TavrixChatRoomHandler* handler = chat ? chat->GetRoomHandler() : nullptr;
    m_room = std::make_unique<TavrixChatMUCRoom>(client, gloox::JID(m_jid + "/" + Text(nick)), handler, handler);
}

// The library room leaves as it is deleted: through its client, at once or
// when the poll running returns, or not at all once it is cut from it.
TavrixChatRoom::~TavrixChatRoom()
{
    if (TavrixChatClient* client = m_room->client())
        client->ReleaseRoom(std::move(m_room));
}

TavrixChat* TavrixChatRoom::Owner() const
{
    return m_room->client() ? m_room->client()->Owner() : nullptr;
}

bool TavrixChatRoom::IsJoined() const
{
    return m_room->joined();
}

void TavrixChatRoom::Join()
{
    m_room->join();
}

// Without a client the room was never joined, or was left locally as its
// client went.
void TavrixChatRoom::Leave()
{
    if (m_room->client())
        m_room->leave();
}

int TavrixChatRoom::SendChatMessage(const char* text)
{
    if (!text)
        return 0;
    m_room->send(text);
    return 1;
}

int TavrixChatRoom::Invite(const char* user, const char* reason)
{
    TavrixChat* chat = Owner();
    const gloox::JID invitee = user && chat && chat->GetDomain() ? PlayerJid(user, chat->GetDomain()) : gloox::JID();
    if (!invitee) {
        PN_DEBUG_OUT("[TavrixChatRoom] invite refused: no client, domain or valid invitee\n");
        return 0;
    }
    m_room->invite(invitee, Text(reason));
    return 1;
}

// The library's decline goes to the room's bare JID: the nick is not carried.
int TavrixChatRoom::Decline(const char* room, const char* inviter, const char*)
{
    TavrixChatClient* client = m_room->client();
    TavrixChat* chat = Owner();
    const std::string from = Text(inviter);
    gloox::JID invitor;
    if (from.find('@') != std::string::npos)
        invitor = gloox::JID(from);
    else if (chat && chat->GetDomain())
        invitor = PlayerJid(from, chat->GetDomain());
    const gloox::JID roomJid(Text(room));
    if (!client || !invitor || !roomJid) {
        PN_DEBUG_OUT("[TavrixChatRoom] decline refused: no client, valid room or inviter\n");
        return 0;
    }
    const std::unique_ptr<gloox::Message> decline(gloox::MUCRoom::declineInvitation(roomJid, invitor));
    client->send(*decline);
    return 1;
}

void TavrixChatRoom::OnParticipantPresence(const char* nick, int kind)
{
    if (!nick)
        return;
    _TavrixChatRoomParticipant* participant = FindParticipant(nick);
    if (kind == 1 && !participant)
        m_participants.push_back({ nick, 1 });
    else if (kind >= 1 && kind <= 4 && participant)
        participant->state = kind;
    else if (kind == 5)
        RemoveParticipant(nick);
}

_TavrixChatRoomParticipant* TavrixChatRoom::FindParticipant(const char* nick)
{
    const auto found = std::find_if(m_participants.begin(), m_participants.end(),
                                    [nick](const _TavrixChatRoomParticipant& p) { return nick && p.name == nick; });
    return found == m_participants.end() ? nullptr : &*found;
}

int TavrixChatRoom::RemoveParticipant(const char* nick)
{
    _TavrixChatRoomParticipant* participant = FindParticipant(nick);
    if (!participant)
        return 0;
    m_participants.erase(m_participants.begin() + (participant - m_participants.data()));
    return 1;
}

_TavrixChatRoomParticipant* TavrixChatRoom::GetParticipant(int index)
{
    if (index < 0 || index >= GetParticipantCount())
        return nullptr;
    return &m_participants[static_cast<size_t>(index)];
}

} // namespace orvix
