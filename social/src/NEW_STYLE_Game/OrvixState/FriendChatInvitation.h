#pragma once
// Inviting a friend of the friend list to a chat room, as the chat and
// friends screens do: an online friend (state 2) gets the room's
// invitation, an offline one a text message (77) saying so, titled
// "Chat invitation"; both texts in the friend's own language.

namespace orvix {

class TavrixChatRoom;

// Whether friend index is online, so a room invitation reaches them.
bool IsFriendOnline(int index);
// The invitation to the room for an online friend, the offline message
// otherwise (the room is then not used). Nothing for an index outside the
// list.
void InviteFriendToChat(TavrixChatRoom* room, int index);

} // namespace orvix
