#pragma once
// One multi-user room of the overlay's chat: the library's room, joined
// under a nick, and the occupants the overlay has been told of (in order of
// arrival, with their presence kind). The room reaches the chat through the
// client it was made on, so it may outlive both: rooms made before the chat
// logged in, or kept after it logged out or was destroyed, send nothing and
// leave locally.

#include <memory>
#include <string>
#include <vector>

namespace orvix {

class TavrixChat;
class TavrixChatMUCRoom;

// An occupant: its nick and its presence kind (1 available, 2 free for
// chat, 3 away or extended away, 4 do not disturb).
struct _TavrixChatRoomParticipant
{
    std::string name;
    int state = 1;
};

class TavrixChatRoom
{
public:
    // The occupant JID is roomJid "/" nick. Made on the chat's client with its
    // room handler while it has them, else on none (nothing can be sent).
    TavrixChatRoom(TavrixChat* chat, const char* roomJid, const char* name, const char* nick);
    // Leaves the room as Leave does (after the poll, when one is running).
    ~TavrixChatRoom();
    TavrixChatRoom(const TavrixChatRoom&) = delete;
    TavrixChatRoom& operator=(const TavrixChatRoom&) = delete;

    // The room's name (the local part of its JID) and its JID as made.
    const char* GetName() const { return m_name.c_str(); }
    const char* GetJID() const { return m_jid.c_str(); }
    // Joined as far as this side knows: from Join until a leave.
    bool IsJoined() const;

    void Join();
    // Through the room's client while it lives (an unavailable presence to
    // the room, which the client drops once its connection is down);
    // otherwise locally, sending nothing.
    void Leave();
    // A group-chat message to the room; the library sends nothing while the
    // room is not joined. 0 without a text.
    int SendChatMessage(const char* text);
    // Invites "<user>@<chat domain>" (callers lower-case the user). 0, nothing
    // sent, without a user, a client or a domain, or for a JID of 128 bytes
    // or more.
    int Invite(const char* user, const char* reason);
    // Declines the invitation to the room (its JID) to the inviter,
    // completed with "@" and the chat domain when it has none. 0, nothing
    // sent, without a client or for texts the decline could not carry.
    int Decline(const char* room, const char* inviter, const char* nick);

    // Kind 1 adds the nick or makes it available again, 2 to 4 change a
    // present nick's state, 5 removes it; anything else changes nothing.
    void OnParticipantPresence(const char* nick, int kind);
    // The first occupant of exactly that nick, or null.
    _TavrixChatRoomParticipant* FindParticipant(const char* nick);
    // 1 when an occupant of that nick was removed, else 0.
    int RemoveParticipant(const char* nick);
    // Null outside 0 .. count - 1. Valid until the occupants change.
    _TavrixChatRoomParticipant* GetParticipant(int index);
    int GetParticipantCount() const { return static_cast<int>(m_participants.size()); }

private:
    // The chat while the room's client and the chat live.
    TavrixChat* Owner() const;

    std::unique_ptr<TavrixChatMUCRoom> m_room;
    std::string m_name;
    std::string m_jid;
    std::vector<_TavrixChatRoomParticipant> m_participants;
};

} // namespace orvix
